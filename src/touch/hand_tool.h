#pragma once
// The hand: with it on, a finger that comes down on a spawned body grabs it at that point and
// drags it along; letting go throws it with the finger's speed. A finger on empty ground pans the
// camera. A short, still touch selects the thing under it and highlights it. Units held go limp
// and stand again when let go.
#include <deque>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/event_list.h"

class RigidBody;
class SpriteRenderer;
class TargetJoint;

class HandTool {
public:
    enum class Mode { Idle, Grab, Pan };

    static constexpr float TapSeconds = 0.25f;   // a tap is shorter than this ...
    static constexpr float TapPixels = 12;       // ... and moves less than this
    static constexpr float VelocityWindow = 0.1f;  // the throw takes the finger's speed over this
    static constexpr float MaxThrowSpeed = 30;     // world units per second
    static inline const Color Highlight{1, 0.85f, 0.3f, 1};

    // The selection changed (null: nothing selected). The activity panels listen.
    EventList<SceneObject*> OnSelectionChanged;

    // world: the finger's world point; screen: its screen point; time: unscaled seconds.
    void Begin(Vector2 world, Vector2 screen, double time);
    // While panning the caller moves the camera (mode() is Pan).
    void Move(Vector2 world, Vector2 screen, double time);
    void End(Vector2 world, Vector2 screen, double time);
    // Lets go without a throw (touch cancelled, hand switched off).
    void Release();

    Mode mode() const { return mode_; }
    SceneObject* Selected() const { return selected_.Get(); }
    RigidBody* Held() const { return held_.Get(); }
    // The body in the hand, else the body of the selection that the selecting tap landed on.
    RigidBody* Touched() const;
    Vector2 lastThrow() const { return lastThrow_; }
    void Select(SceneObject* root);

    // The spawned thing's root under a world point, and its body there (dynamic bodies only when
    // movable is set).
    static SceneObject* ThingAt(Vector2 world, bool movable, RigidBody** body = nullptr);

private:
    struct Sample {
        Vector2 world;
        double time;
    };
    void LetGo(bool thrown);
    void Limp(SceneObject* root, bool limp);
    Vector2 FingerVelocity() const;

    Mode mode_ = Mode::Idle;
    Ref<RigidBody> held_;
    Ref<TargetJoint> joint_;
    Ref<SceneObject> heldRoot_;
    float heldGravity_ = 1;
    Ref<SceneObject> selected_;
    Ref<RigidBody> tapped_;
    std::vector<std::pair<Ref<SpriteRenderer>, Color>> tinted_;
    std::deque<Sample> samples_;
    Vector2 downScreen_, lastWorld_;
    double downTime_ = 0;
    float travelled_ = 0;
    Vector2 lastThrow_;
};
