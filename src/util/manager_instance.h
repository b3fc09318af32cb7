#pragma once
// The two rules by which a manager becomes its class's static Instance, written once.
//
// FirstInstance: the first manager to wake keeps the place for as long as it lives. A later one is
// removed: it stops hearing hooks at once (it is disabled inside its Awake, so it never hears
// OnEnable, Start or Update) and its whole scene object is destroyed at the end of the frame, as a
// duplicate manager's object is in every scene that holds one.
// LastInstance: every manager that wakes takes the place; the one it replaces keeps running but is
// no longer the Instance.
//
// Either way the place is a weak handle, so a manager that is gone reads as none even before its
// OnDestroy, and looking the place up never makes a manager. Making one when none exists is a
// separate, explicit call (GetOrCreate) for the few callers that must always find one.
#include <string>

#include "platform/scene/object.h"

template <typename T> class InstanceSlot {
public:
    T* Get() const { return current_.Get(); }
    T* operator->() const { return current_.Get(); }
    explicit operator bool() const { return bool(current_); }
    bool operator==(const T* p) const { return current_.Get() == p; }
    bool operator==(std::nullptr_t) const { return !current_; }
    // In the manager's OnDestroy: the place empties only if this manager holds it.
    void Release(const T* self) {
        if (current_.Get() == self) current_.Reset();
    }
    // The registered manager, or a new one on a scene object of its own when there is none.
    T* GetOrCreate(const std::string& objectName) {
        if (!current_) SceneObject::Create(objectName)->AddComponent<T>();
        return current_.Get();
    }

protected:
    Ref<T> current_;
};

template <typename T> class FirstInstance : public InstanceSlot<T> {
public:
    // In the manager's Awake: true if it holds the place (now or already); false if it was removed.
    bool Claim(T* self) {
        if (!this->current_ || this->current_.Get() == self) {
            this->current_.Reset(self);
            return true;
        }
        self->SetEnabled(false);
        Destroy(self->gameObject());
        return false;
    }
};

template <typename T> class LastInstance : public InstanceSlot<T> {
public:
    // In the manager's Awake: the newest manager replaces the current one.
    void Take(T* self) { this->current_.Reset(self); }
};
