/*
 * Forwards a broken joint to listeners as the joint's object, or its own.
 */
#include "units/joint2d_break_detection.h"

#include "platform/physics/joint.h"

void Joint2DBreakDetection::OnJointBreak(Joint* joint) {
    OnBreakJoint.Invoke(Ref<SceneObject>(joint ? joint->gameObject() : gameObject()));
}

REFLECT(Joint2DBreakDetection, Component, FIELD(OnBreakJoint))
