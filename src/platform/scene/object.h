#pragma once
// The object model: objects, weak handles, scene objects, transforms and components.
//
// Hook order, per frame (driven by Engine::Frame in time/loop.h):
//   1. input
//   2. Start of components that became active since the last frame (once each)
//   3. fixed steps of Time::fixedDeltaTime: FixedUpdate, physics step, contact and joint-break hooks
//   4. Update
//   5. routines (after Update), then tweens
//   6. LateUpdate
//   7. end-of-frame routines
//   8. the destroy queue (Destroy takes effect here)
//   9. rendering
// Creation: a component created on an active object hears Awake then OnEnable at once; a template
// instance hears them after every object and field of the instance is in place, in hierarchy order
// (parent before children, components in their order). Deactivation sends OnDisable; destruction sends
// OnDisable (if active) then OnDestroy (if it was awake), children before parents.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/base/math.h"

class Object;
class SceneObject;
class Transform;
class Component;
class Scene;
class Collider;
class Joint;
struct Collision;
struct PointerEvent;

// Shared between an object and every handle to it; cleared when the object is gone.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Process-unique id; its decimal text names body parts and objects in the game.
    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    // True once Destroy was asked (the object still exists until the end of the frame).
    bool IsDestroyQueued() const { return destroyQueued_; }

private:
    friend class World;
    int instanceId_;
    bool destroyQueued_ = false;
    std::shared_ptr<LifeToken> life_;
};

// Weak handle: tests false once its target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->Life() : nullptr;
    }
    T* Get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // A handle never hands its pointer over by itself: Get() says where a raw pointer starts.
    // Comparisons see what Get() sees, so a handle to a destroyed object equals null.
    template <typename U> bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    template <typename U> bool operator==(U* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

// Scene objects owned in order: a parent's children, a scene's roots. Each object knows its place,
// so it leaves in constant time: the place is emptied (the last one is dropped), and empty places
// are squeezed out once they are half the list, or before the list is read by position. A walk
// over slots() sees the empty places as null and survives objects leaving during it.
class OwnedObjects {
public:
    using Slots = std::vector<std::unique_ptr<SceneObject>>;
    void PushBack(std::unique_ptr<SceneObject> o);
    void Insert(size_t index, std::unique_ptr<SceneObject> o);
    // Hands the object over; null when it is not held here.
    std::unique_ptr<SceneObject> Take(const SceneObject* o);
    size_t size() const { return slots_.size() - holes_; }
    bool empty() const { return slots_.empty(); }
    SceneObject* at(size_t i) const;
    // The object's position, or size() when it is not held here.
    size_t IndexOf(const SceneObject* o) const;
    SceneObject* last() const { return slots_.empty() ? nullptr : slots_.back().get(); }
    const Slots& slots() const { return slots_; }
    void clear();

private:
    void Squeeze() const;
    mutable Slots slots_;  // the last one is never empty
    mutable size_t holes_ = 0;
};

// A transform's children in sibling order. The parent owns each child object, as a scene owns its
// roots; the list hands out the children's transforms.
class ChildList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Transform*;
        using difference_type = std::ptrdiff_t;
        using pointer = Transform**;
        using reference = Transform*;
        iterator() = default;
        iterator(OwnedObjects::Slots::const_iterator it, OwnedObjects::Slots::const_iterator end) : it_(it), end_(end) {
            Skip();
        }
        Transform* operator*() const;
        iterator& operator++() {
            ++it_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const iterator& o) const { return it_ == o.it_; }

    private:
        void Skip() {
            while (it_ != end_ && !*it_) ++it_;
        }
        OwnedObjects::Slots::const_iterator it_, end_;
    };
    explicit ChildList(const OwnedObjects& owned) : owned_(&owned) {}
    size_t size() const { return owned_->size(); }
    bool empty() const { return owned_->empty(); }
    Transform* operator[](size_t i) const;
    iterator begin() const { return iterator(owned_->slots().begin(), owned_->slots().end()); }
    iterator end() const { return iterator(owned_->slots().end(), owned_->slots().end()); }

private:
    const OwnedObjects* owned_;
};

class Transform : public Object {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}
    ~Transform() override;
    SceneObject* gameObject() const { return owner_; }

    // Local pose. Rotation is Euler degrees; z is the 2D angle, a y (or x) rotation of 180
    // mirrors horizontally (vertically), as a flat sprite seen from behind.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e);
    // Both at once, one change of pose (none when both are as they were).
    void SetLocalPose(Vector3 p, Vector3 e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    // World 2D angle in degrees (z rotation accumulated through the parents).
    float rotation() const;
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    void SetRotation(float worldZDegrees);
    // World scale as the product of local scales (sign included), for colliders and sprites.
    Vector3 lossyScale() const;

    Vector2 right() const;  // world direction of local +x
    Vector2 up() const;     // world direction of local +y

    const Affine2& LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return WorldToLocal().Apply(world); }
    Vector2 TransformDirection(Vector2 local) const;
    Vector2 InverseTransformDirection(Vector2 world) const;

    Transform* parent() const { return parent_; }
    // Reparents; keepWorldPose keeps the world position, angle and (as far as possible) scale.
    void SetParent(Transform* p, bool keepWorldPose = true);
    Transform* root();
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children()[size_t(i)]; }
    ChildList children() const { return ChildList(children_); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name path "A/B/C" (direct names, no recursion beyond the path).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* p) const;

    // Moves on with every change of this transform's world pose (own or a parent's) and never comes
    // back to a value it had; physics and renderers compare it to notice moves.
    uint64_t poseVersion() const;

private:
    friend class SceneObject;
    friend class World;
    void MarkDirty() { changes_++; }
    void Recompute(uint64_t version) const;
    bool mirrorX() const;  // odd number of y rotations of 180 up the chain
    bool mirrorY() const;
    // Hands over a child's object, taken out of the sibling list.
    std::unique_ptr<SceneObject> TakeChild(Transform* child);
    // Takes a child's object as the last sibling.
    void AddChild(std::unique_ptr<SceneObject> child);
    // What a version check and a physics write-back read come first, side by side.
    Transform* parent_ = nullptr;
    // The pose version is its own changes plus its parents' pose version, worked out when read: a
    // move touches nothing below it (a moved body part's children are mostly switched off and never
    // read). The world matrix is kept with the version it was worked out at.
    uint64_t changes_ = 1;
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    SceneObject* owner_;
    OwnedObjects children_;
    Vector3 localScale_{1, 1, 1};
    mutable Affine2 world_{};
    mutable uint64_t worldAt_ = 0;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;
    // Bumped each time the component stops being active; routines started before stop.
    uint32_t activationEpoch() const { return epoch_; }

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(const std::string& tag) const;

    // Hooks, empty by default (see the order at the top of this file).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The contact hooks' defaults note whose default was reached, so the contacts learn which
    // components do not listen and stop asking them (an override never calls these).
    virtual void OnCollisionBegin(const Collision&) { contactHookUnheard = this; }
    virtual void OnCollisionStay(const Collision&) { contactHookUnheard = this; }
    virtual void OnCollisionEnd(const Collision&) { contactHookUnheard = this; }
    virtual void OnTriggerBegin(Collider*) { contactHookUnheard = this; }
    virtual void OnTriggerStay(Collider*) { contactHookUnheard = this; }
    virtual void OnTriggerEnd(Collider*) { contactHookUnheard = this; }
    static inline const Component* contactHookUnheard = nullptr;
    virtual void OnJointBreak(Joint*) {}
    // Pointer hooks reach components whose PointerMask() names the event kind.
    virtual int PointerMask() const { return 0; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool active_ = false;  // currently hearing hooks (enabled and object active in hierarchy)
    uint32_t epoch_ = 0;
    int activeSlot_ = -1;
};

// The component as a T, or null: what dynamic_cast answers, remembered per component type in a
// small direct-mapped table, since a cast walks the type's bases comparing their names. Within one
// most-derived type the T part always sits at the same distance from the component part, so the
// answer is kept as that distance. Main thread only, like the scene.
template <typename T> T* ComponentAs(Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
        std::ptrdiff_t offset = 0;
    };
    static std::array<Slot, 128> known;
    const std::type_info* t = &typeid(*c);
    Slot& s = known[(reinterpret_cast<uintptr_t>(t) >> 4) % known.size()];
    if (s.type != t) {
        T* cast = dynamic_cast<T*>(c);
        s = {t, cast != nullptr, cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : 0};
    }
    return s.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
}

class SceneObject : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    // Creates a root object in the active scene.
    static SceneObject* Create(const std::string& name = "Object", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        layer_ = l;
        stateVersion_++;
    }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) {
        tag_ = std::move(t);
        stateVersion_++;
    }
    // Bumped whenever its layer, tag or list of components changes, so systems can keep what they
    // read off the object until it changes.
    uint32_t stateVersion() const { return stateVersion_; }
    // Bumped whenever a component or an object joins, leaves or changes place anywhere in its tree
    // (itself and everything below), so what a walk of the tree gathered can be kept until then.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool a);

    Scene* scene() const;

    template <typename T, typename... A> T* AddComponent(A&&... args) {
        auto* c = new T(std::forward<A>(args)...);
        AttachComponent(std::unique_ptr<Component>(c));
        return c;
    }
    Component* AttachComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const SceneObject* o) {
            found = o->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const SceneObject* o) {
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    // Depth-first, parent before children; visit returns false to stop.
    template <typename F> bool VisitHierarchy(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(this)) return false;
        for (const auto& c : transform_.children_.slots())
            if (c && !c->VisitHierarchy(includeInactive, visit)) return false;
        return true;
    }

    // Path from the root, "Root/Child/Leaf".
    std::string Path() const;
    // Finds an active object by name or path among all loaded objects.
    static SceneObject* Find(const std::string& nameOrPath);

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class OwnedObjects;
    size_t slot_ = 0;  // its place in the list that owns it
    std::string name_;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t stateVersion_ = 0;
    uint64_t hierarchyVersion_ = 0;
    // Bumps the hierarchy version of this object and of every parent above it.
    void NoteHierarchyChange();
    Scene* scene_ = nullptr;  // for roots; children follow their root
};

inline Transform* ChildList::iterator::operator*() const { return (*it_)->transform(); }
inline Transform* ChildList::operator[](size_t i) const { return owned_->at(i)->transform(); }

template <typename T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <typename T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_->GetComponentsInChildren<T>(inc);
}

// Destruction and survival, as free functions like the rest of the engine's verbs.
void Destroy(Object* obj, float delaySeconds = 0);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(SceneObject* obj);
