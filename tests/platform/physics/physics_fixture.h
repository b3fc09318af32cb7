/*
 * Resets the shared engine around each physics test and records the contacts its objects hear. A
 * test builds its scene with the static makers, attaches a ContactLog through Listen, advances
 * time with Frames, then compares positions or counts log entries. Entries are plain strings made
 * from object names, so objects that a test must tell apart need different names.
 */
#pragma once
// A clean engine and physics world stepping 0.02 s per frame (one fixed step each), and helpers to
// build small scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"
#include "platform/time/loop.h"
#include "platform/time/time.h"

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    // A fixture that overrides this calls it first and applies its own switches afterwards, since
    // the reset comes at the start.
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, kStep, 3);
    }
    void TearDown() override {
        Engine::Get().Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(kStep);
    }
    static SceneObject* Make(const std::string& name, Vector2 at, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform()->SetPosition({at.x, at.y, 0});
        return o;
    }
    // A static box (no body) of the given size centred at `at`.
    static BoxCollider* Ground(Vector2 at = {0, -0.5f}, Vector2 size = {40, 1}) {
        // With the defaults the top face is at y = 0 (-0.5 + 1 / 2) and the ground runs from x =
        // -20 to 20.
        auto* c = Make("Ground", at)->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    // A dynamic body with a box collider.
    static RigidBody* Crate(const std::string& name, Vector2 at, Vector2 size = {1, 1}) {
        SceneObject* o = Make(name, at);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o->AddComponent<RigidBody>();
    }
    static RigidBody* Ball(const std::string& name, Vector2 at, float radius = 0.5f) {
        SceneObject* o = Make(name, at);
        o->AddComponent<CircleCollider>()->SetRadius(radius);
        return o->AddComponent<RigidBody>();
    }
};

// Writes every contact hook it hears as "<object>.<Hook>(<other object>)".
class ContactLog : public Component {
public:
    // Not owned: the vector has to outlive any hook that may still write to it. While null, no
    // text is written, but collisions are still copied and callbacks still run.
    std::vector<std::string>* log = nullptr;
    std::function<void(const Collision&)> onCollisionBegin;
    std::function<void(Collider*)> onTriggerBegin;
    std::vector<Collision> collisions;  // copies of what collision hooks heard
    void OnCollisionBegin(const Collision& c) override {
        Note("CollisionBegin", c.otherCollider);
        // Noted and copied before the callback runs, so the callback finds this contact already in
        // both records.
        collisions.push_back(c);
        if (onCollisionBegin) onCollisionBegin(c);
    }
    void OnCollisionStay(const Collision& c) override {
        Note("CollisionStay", c.otherCollider);
        collisions.push_back(c);
    }
    void OnCollisionEnd(const Collision& c) override {
        Note("CollisionEnd", c.otherCollider);
        collisions.push_back(c);
    }
    void OnTriggerBegin(Collider* c) override {
        Note("TriggerBegin", c);
        if (onTriggerBegin) onTriggerBegin(c);
    }
    void OnTriggerStay(Collider* c) override { Note("TriggerStay", c); }
    void OnTriggerEnd(Collider* c) override { Note("TriggerEnd", c); }
    void OnJointBreak(Joint* j) override { Note("JointBreak", nullptr, j); }

private:
    void Note(const char* hook, Collider* other, Joint* j = nullptr) {
        if (!log) return;
        // A joint break has no other collider, so the entry names the object that holds the joint.
        std::string who = other ? other->gameObject()->name() : (j ? j->gameObject()->name() : "");
        log->push_back(gameObject()->name() + "." + hook + "(" + who + ")");
    }
};

inline ContactLog* Listen(Component* c, std::vector<std::string>& log) {
    auto* l = c->gameObject()->AddComponent<ContactLog>();
    l->log = &log;
    return l;
}

// Number of entries of the log equal to `entry`.
inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    // Whole strings must match: counting "Crate.CollisionBegin(5|0)" leaves out
    // "Crate.CollisionBegin(15|0)".
    return int(std::count(log.begin(), log.end(), entry));
}
