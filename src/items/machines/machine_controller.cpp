/*
 * Toggles a machine and drives its parts each frame. ActiveMachine flips the state and fires the
 * matching event, while Update runs the registered callbacks as long as the state is on. A
 * MachineBase part looks for its controller in Awake, registers its own OnActive when enabled and
 * withdraws it when disabled.
 */
#include "items/machines/machine_controller.h"

#include <algorithm>

#include "platform/physics/rigid_body.h"
#include "platform/scene/reflect.h"

void MachineController::Awake() {
    if (!rigidbody) rigidbody.Reset(GetComponent<RigidBody>());
}

void MachineController::Start() {
    // Authored as on: switch on properly, so the OnActive listeners hear it once.
    if (!isActive) return;
    // ActiveMachine flips the flag, so it has to be cleared first; left true, the call would
    // switch the machine off and fire EndActive.
    isActive = false;
    ActiveMachine();
}

void MachineController::ActiveMachine() {
    isActive = !isActive;
    if (isActive)
        OnActive.Invoke();
    else
        EndActive.Invoke();
}

int MachineController::AddUpdateActive(std::function<void()> f) {
    onUpdateActive_.emplace_back(++nextId_, std::move(f));
    return nextId_;
}

void MachineController::RemoveUpdateActive(int id) {
    std::erase_if(onUpdateActive_, [id](const auto& e) { return e.first == id; });
}

void MachineController::Update() {
    if (!isActive) return;
    // A copy, so a part may leave the list while it runs.
    auto calls = onUpdateActive_;
    for (auto& c : calls) c.second();
}

void MachineBase::Awake() {
    if (!controller) controller.Reset(GetComponentInParent<MachineController>());
}

void MachineBase::OnEnable() {
    // Ids start at 1, so 0 marks a part that is not registered, and a second enable adds no
    // duplicate.
    if (controller && !updateId_) updateId_ = controller->AddUpdateActive([this] { OnActive(); });
}

void MachineBase::OnDisable() {
    if (controller && updateId_) controller->RemoveUpdateActive(updateId_);
    updateId_ = 0;
}

void MachineBase::Update() {
    if (selfActive) OnActive();
}

REFLECT(MachineController, Component, FIELD(CodeName), FIELD(rigidbody), FIELD(OnActive), FIELD(EndActive),
        FIELD(isActive), FIELD(MaxWeght), FIELD(MinWeght), METHOD(ActiveMachine))
REFLECT(MachineBase, Component, FIELD(controller), FIELD(selfActive), METHOD(OnActive), METHOD(EndActive),
        METHOD(SelfActive), METHOD(StartActive))
