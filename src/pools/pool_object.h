#pragma once
// The pool interface: components that reset themselves when their instance is recycled.
// The three calls reach, in hierarchy order, every active component of the instance that
// implements it.

class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    // The instance was just handed out (placed and switched on).
    virtual void OnSpawn() = 0;
    // The instance is being taken back (still switched on).
    virtual void OnDespawn() = 0;
    // The instance was just made from its template.
    virtual void OnCreated() = 0;
};
