#pragma once
// A machine's on/off switch and the parts that run while it is on. The machine panel flips the
// switch; parts listed on OnActive / EndActive hear it, and every enabled MachineBase part runs
// each frame while the machine is on (or on its own after SelfActive).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/event_list.h"

class RigidBody;

class MachineController : public Component {
public:
    std::string CodeName;        // shown by the machine panel
    Ref<RigidBody> rigidbody;    // own when empty
    EventList<> OnActive;        // switched on
    EventList<> EndActive;       // switched off
    bool isActive = false;       // authored as on: switches itself on at creation
    float MaxWeght = 10, MinWeght = 0.5f;  // the panel's weight slider bounds

    // The switch.
    void ActiveMachine();
    // Callbacks run every frame while the machine is on.
    int AddUpdateActive(std::function<void()> f);
    void RemoveUpdateActive(int id);
    size_t UpdateActiveCount() const { return onUpdateActive_.size(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::vector<std::pair<int, std::function<void()>>> onUpdateActive_;
    int nextId_ = 0;
};

class MachineBase : public Component {
public:
    Ref<MachineController> controller;  // own (or the nearest above) when empty
    bool selfActive = false;             // running without the switch

    // One running step.
    virtual void OnActive() {}
    virtual void EndActive() { selfActive = false; }
    void SelfActive() {
        selfActive = true;
        StartActive();
    }
    virtual void StartActive() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int updateId_ = 0;
};
