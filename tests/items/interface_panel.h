#pragma once
// A panel of the interface over the whole screen, for tests of presses that must not reach the
// field. Apart from the fixtures, whose physics names clash with the widgets'.
class SceneObject;

SceneObject* FullScreenInterfacePanel();
// Whether a press at this screen point lands on the interface.
bool OverInterface(float x, float y);
