/*
 * Implements the scene tree: who owns each object, where it stands in the world and whether it is
 * active. A parent's child list, or a scene's root list, owns each object through a unique_ptr,
 * and reparenting moves that pointer from one list to another. World matrices are worked out only
 * when read and are cached against a version summed up the parent chain, so setters merely bump a
 * counter. Structural changes bump hierarchy versions upwards, while activation, component
 * start-up and destruction are passed on to World.
 */
#include "platform/scene/object.h"

#include <algorithm>

#include "platform/scene/world.h"

namespace {
// Each Object takes an id, transforms and components included, so a SceneObject uses two: its own,
// then its transform's.
int g_nextInstanceId = 1;
bool FlipsAxis(float degrees) { return std::cos(degrees * Mathf::Deg2Rad) < 0; }
}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++), life_(std::make_shared<LifeToken>()) { life_->object = this; }

// Handles share the token, so clearing it makes every Ref read null. This base destructor runs
// after the derived ones, so handles still resolve while those run.
Object::~Object() { life_->object = nullptr; }

// ---- Transform ----

Transform::~Transform() = default;

// The child's parent_ is left as it was; the caller must set it or put the child back under this
// parent.
std::unique_ptr<SceneObject> Transform::TakeChild(Transform* child) {
    owner_->NoteHierarchyChange();
    return children_.Take(child->owner_);
}

void Transform::AddChild(std::unique_ptr<SceneObject> child) {
    owner_->NoteHierarchyChange();
    child->transform_.parent_ = this;
    children_.PushBack(std::move(child));
}

// ---- OwnedObjects ----

void OwnedObjects::PushBack(std::unique_ptr<SceneObject> o) {
    o->slot_ = slots_.size();
    slots_.push_back(std::move(o));
}

// Squeezes first so that index counts real objects, not empty places. Everything from index on has
// shifted, so those objects get new slot numbers.
void OwnedObjects::Insert(size_t index, std::unique_ptr<SceneObject> o) {
    Squeeze();
    index = std::min(index, slots_.size());
    slots_.insert(slots_.begin() + std::ptrdiff_t(index), std::move(o));
    for (size_t i = index; i < slots_.size(); i++) slots_[i]->slot_ = i;
}

std::unique_ptr<SceneObject> OwnedObjects::Take(const SceneObject* o) {
    // A slot number may be stale or belong to another list, so the pointer stored there has to
    // match as well.
    if (!o || o->slot_ >= slots_.size() || slots_[o->slot_].get() != o) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(slots_[o->slot_]);
    if (o->slot_ + 1 == slots_.size()) {
        slots_.pop_back();
        // Dropping the last object can expose empty places before it. They go too, which keeps the
        // rule that the last slot is never empty: taking C from [A, null, C] leaves [A].
        while (!slots_.empty() && !slots_.back()) {
            slots_.pop_back();
            holes_--;
        }
    } else {
        holes_++;
        // With four slots, two empty places are kept (4 > 4 is false) and a third triggers the
        // squeeze (6 > 4).
        if (holes_ * 2 > slots_.size()) Squeeze();
    }
    return owned;
}

SceneObject* OwnedObjects::at(size_t i) const {
    Squeeze();
    return slots_[i].get();
}

// The slot is read again after Squeeze, which may have lowered it.
size_t OwnedObjects::IndexOf(const SceneObject* o) const {
    if (!o || o->slot_ >= slots_.size() || slots_[o->slot_].get() != o) return size();
    Squeeze();
    return o->slot_;
}

void OwnedObjects::clear() {
    slots_.clear();
    holes_ = 0;
}

void OwnedObjects::Squeeze() const {
    if (holes_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < slots_.size(); i++) {
        if (!slots_[i]) continue;
        // Moves objects down in order and renumbers them: [A, null, C] becomes [A, C], with C's
        // slot going from 2 to 1.
        slots_[i]->slot_ = out;
        if (out != i) slots_[out] = std::move(slots_[i]);
        out++;
    }
    slots_.resize(out);
    holes_ = 0;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    localEuler_ = e;
    MarkDirty();
}
void Transform::SetLocalPose(Vector3 p, Vector3 e) {
    // Writing an unchanged pose must not move the version, or everything that compares it would
    // see a move.
    if (p == localPosition_ && e == localEuler_) return;
    localPosition_ = p;
    localEuler_ = e;
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::Recompute(uint64_t version) const {
    float r = localEuler_.z * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    // A rotation about y or x of a flat object shows as a squash (a mirror at 180).
    float sx = localScale_.x * std::cos(localEuler_.y * Mathf::Deg2Rad);
    float sy = localScale_.y * std::cos(localEuler_.x * Mathf::Deg2Rad);
    // The first pair is where local x lands, the second where local y lands, then the offset. At z
    // = 90 with scale 1, x lands on (0, 1) and y on (-1, 0).
    Affine2 local{c * sx, s * sx, -s * sy, c * sy, localPosition_.x, localPosition_.y};
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldAt_ = version;
}

// changes_ starts at 1 and worldAt_ at 0, so the first read computes the matrix. Later reads still
// climb the parents to add up the version, but reuse the matrix while the sum is the same.
const Affine2& Transform::LocalToWorld() const {
    uint64_t v = poseVersion();
    if (v != worldAt_) Recompute(v);
    return world_;
}

uint64_t Transform::poseVersion() const {
    uint64_t v = changes_;
    for (const Transform* t = parent_; t; t = t->parent_) v += t->changes_;
    return v;
}

// Mirrors cancel in pairs, so a mirrored child of a mirrored parent reads as not mirrored.
bool Transform::mirrorX() const {
    bool m = FlipsAxis(localEuler_.y);
    return parent_ ? (parent_->mirrorX() != m) : m;
}
bool Transform::mirrorY() const {
    bool m = FlipsAxis(localEuler_.x);
    return parent_ ? (parent_->mirrorY() != m) : m;
}

Vector3 Transform::position() const {
    const Affine2& m = LocalToWorld();
    // Depth is a plain sum up the chain, untouched by scale or rotation: a child at z 1 under a
    // parent at z 2 is at 3.
    float z = localPosition_.z + (parent_ ? parent_->position().z : 0);
    return {m.tx, m.ty, z};
}

// Inverse of position(): x and y go back through the parent's matrix, while z only has the
// parent's depth subtracted.
void Transform::SetPosition(Vector3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vector2 local = parent_->InverseTransformPoint(Vector2{p.x, p.y});
    SetLocalPosition({local.x, local.y, p.z - parent_->position().z});
}

float Transform::rotation() const {
    if (!parent_) return localEuler_.z;
    // One mirror reverses the sense of turning, two restore it. Under a parent at 30 degrees
    // mirrored on one axis, a local angle of 20 gives 30 - 20 = 10.
    bool flip = parent_->mirrorX() != parent_->mirrorY();
    return parent_->rotation() + (flip ? -localEuler_.z : localEuler_.z);
}

Vector3 Transform::eulerAngles() const {
    return {mirrorY() ? 180.f : 0.f, mirrorX() ? 180.f : 0.f, rotation()};
}

void Transform::SetRotation(float worldZ) {
    Vector3 e = localEuler_;
    if (!parent_) {
        e.z = worldZ;
    } else {
        bool flip = parent_->mirrorX() != parent_->mirrorY();
        // Undoes rotation(): for a world angle of 10 under that same parent, d is -20 and the flip
        // stores 20.
        float d = worldZ - parent_->rotation();
        e.z = flip ? -d : d;
    }
    SetLocalEulerAngles(e);
}

// World x and y angles are reduced to mirrored or not, so the local ones end up as exactly 0 or
// 180. If the parent is already mirrored, asking for y = 180 stores 0.
void Transform::SetEulerAngles(Vector3 e) {
    bool px = parent_ ? parent_->mirrorX() : false;
    bool py = parent_ ? parent_->mirrorY() : false;
    Vector3 l = localEuler_;
    l.y = (px != FlipsAxis(e.y)) ? 180.f : 0.f;
    l.x = (py != FlipsAxis(e.x)) ? 180.f : 0.f;
    // Written without MarkDirty because SetRotation starts from this value and marks the change
    // once for all three angles.
    localEuler_ = l;
    SetRotation(e.z);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    if (parent_) {
        Vector3 p = parent_->lossyScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

// Scale may bend the direction but not its length, which is restored from the input.
Vector2 Transform::TransformDirection(Vector2 local) const {
    Vector2 v = LocalToWorld().ApplyVector(local);
    float m = local.Magnitude();
    return v.Normalized() * m;
}
Vector2 Transform::InverseTransformDirection(Vector2 world) const {
    Vector2 v = WorldToLocal().ApplyVector(world);
    float m = world.Magnitude();
    return v.Normalized() * m;
}
Vector2 Transform::right() const { return LocalToWorld().ApplyVector({1, 0}).Normalized(); }
Vector2 Transform::up() const { return LocalToWorld().ApplyVector({0, 1}).Normalized(); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    const OwnedObjects* list = parent_ ? &parent_->children_ : nullptr;
    if (!list) {
        Scene* s = owner_->scene();
        if (!s) return 0;
        list = &s->roots();
    }
    size_t i = list->IndexOf(owner_);
    return i < list->size() ? int(i) : 0;
}

// Does nothing for a root. The object is taken out first, so i is a position among the remaining
// siblings.
void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    std::unique_ptr<SceneObject> self = parent_->TakeChild(this);
    OwnedObjects& v = parent_->children_;
    v.Insert(size_t(std::clamp(i, 0, int(v.size()))), std::move(self));
}

void Transform::SetAsLastSibling() {
    // The count still includes this object. With three children it passes 3, which is clamped to 2
    // once the object is out, the last place.
    if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

// Empty parts and "." stay where they are, so "A//B" equals "A/B" and an empty path returns this
// transform. Climbing above the root with ".." gives null, and among siblings of the same name the
// first wins.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            cur = cur->parent_;
        } else {
            const Transform* next = nullptr;
            for (auto& c : cur->children_.slots())
                if (c && c->name() == part) {
                    next = &c->transform_;
                    break;
                }
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

void Transform::SetParent(Transform* p, bool keepWorldPose) {
    // Refusing itself and its own descendants keeps the tree free of cycles, which the walks up
    // parent_ need in order to end.
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    // The world pose is only needed to keep it (reading it recomputes the parents' matrices).
    Vector3 wpos, wscale;
    float wrot = 0;
    bool wmx = false, wmy = false;
    if (keepWorldPose) {
        wpos = position();
        wrot = rotation();
        wscale = lossyScale();
        wmx = mirrorX();
        wmy = mirrorY();
    }
    const bool wasActive = owner_->activeInHierarchy_;
    const uint64_t before = poseVersion();

    World& w = World::Get();
    // Holds the object between the two lists; without an owner it would be destroyed on leaving
    // the first.
    std::unique_ptr<SceneObject> owned;
    // Read before detaching, since a child finds its scene by climbing to its root.
    Scene* scene = owner_->scene();
    if (parent_) owned = parent_->TakeChild(this);
    else owned = w.DetachRoot(owner_);
    parent_ = p;
    // Its version now adds up other parents' changes: it is moved past every value it had (and so is
    // everything below it, whose versions add up this one).
    uint64_t above = poseVersion() - changes_;
    // Suppose the version was 10 with 3 own changes. If the new parents add 2, changes_ becomes
    // max(3, 8) + 1 = 9 and the version 11; if they add 20, it becomes 4 and the version 24.
    changes_ = std::max(changes_, before - std::min(before, above)) + 1;
    if (p) {
        p->AddChild(std::move(owned));
        owner_->scene_ = nullptr;
    } else {
        w.AddRoot(std::move(owned), scene ? scene : w.activeScene());
    }
    if (keepWorldPose) {
        Vector3 ps = p ? p->lossyScale() : Vector3{1, 1, 1};
        // A world scale of 2 under a parent scale of 0.5 gives 4. A parent scale near zero cannot
        // be divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        localScale_ = {div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)};
        localEuler_ = {};
        MarkDirty();
        // Runs after the new parent is in place, because the local angles and position are worked
        // out against it.
        SetEulerAngles({wmy ? 180.f : 0.f, wmx ? 180.f : 0.f, wrot});
        SetPosition(wpos);
    }
    // Only a change of activity in the hierarchy needs the walk that tells components.
    if ((owner_->activeSelf_ && (!p || p->owner_->activeInHierarchy_)) != wasActive) w.RefreshActive(owner_);
}

// ---- Component ----

Transform* Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::isActiveAndEnabled() const { return active_; }
bool Component::CompareTag(const std::string& tag) const { return owner_->CompareTag(tag); }

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before it is attached a component has no owner, so only the flag changes.
    if (owner_) World::Get().RefreshComponent(this);
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(this) {}

// Children go before this object's components. Left to the members' reverse declaration order, the
// components would go first.
SceneObject::~SceneObject() {
    transform_.children_.clear();
    components_.clear();
}

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(name);
    SceneObject* obj = owned.get();
    if (parent) {
        // Set directly rather than through RefreshActive: the new object has no components yet to
        // tell.
        obj->activeInHierarchy_ = parent->owner_->activeInHierarchy_;
        parent->AddChild(std::move(owned));
    } else {
        World& w = World::Get();
        w.AddRoot(std::move(owned), w.activeScene());
    }
    return obj;
}

// Only a root's scene_ counts, so moving a root moves the answer for everything below it.
Scene* SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent_) t = t->parent_;
    return t->owner_->scene_;
}

void SceneObject::SetActive(bool a) {
    if (activeSelf_ == a) return;
    activeSelf_ = a;
    World::Get().RefreshActive(this);
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    stateVersion_++;
    // The owner, list and versions are all updated before World hears of the component, so code it
    // runs from there can already find it on the object.
    NoteHierarchyChange();
    World::Get().OnComponentAttached(raw);
    return raw;
}

// Siblings and descendants keep their versions, since nothing within their own trees changed.
void SceneObject::NoteHierarchyChange() {
    for (Transform* t = &transform_; t; t = t->parent_) t->owner_->hierarchyVersion_++;
}

std::string SceneObject::Path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent_; t; t = t->parent_) p = t->owner_->name_ + "/" + p;
    return p;
}

SceneObject* SceneObject::Find(const std::string& nameOrPath) {
    bool isPath = nameOrPath.find('/') != std::string::npos;
    for (SceneObject* root : World::Get().AllRoots()) {
        if (!root->activeInHierarchy_) continue;
        if (isPath) {
            size_t slash = nameOrPath.find('/');
            // The first part must name the root itself and the rest is looked up below it:
            // "Root/A/B" searches "Root" for "A/B". A miss or an inactive target moves on to the
            // next root.
            if (root->name_ != nameOrPath.substr(0, slash)) continue;
            Transform* t = root->transform_.Find(nameOrPath.substr(slash + 1));
            if (t && t->owner_->activeInHierarchy_) return t->owner_;
            continue;
        }
        SceneObject* found = nullptr;
        // The walk skips inactive branches and stops at the first match, because returning false
        // ends it.
        root->VisitHierarchy(false, [&](const SceneObject* o) {
            if (o->name_ == nameOrPath) found = const_cast<SceneObject*>(o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

// ---- verbs ----

void Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    World& w = World::Get();
    // A negative delay counts as zero, so the due time is never earlier than now.
    w.QueueDestroy(obj, w.now() + std::max(0.0f, delaySeconds));
}

void DestroyImmediate(Object* obj) {
    // Goes straight to World without waiting in the destroy queue; null is ignored.
    if (obj) World::Get().DestroyNow(obj);
}

void DontDestroyOnLoad(SceneObject* obj) {
    if (obj) World::Get().MarkSurvive(obj);
}
