/*
 * Sorts static colliders into square chunks and gives each chunk one static body, whose pieces
 * stand for one member or many. Add only queues a collider; Flush joins the queue to the chunks
 * and rebuilds the dirty ones, keeping pieces that are not stale and whose key is still wanted.
 * Remove acts at once on the queue or the chunk and ends the contacts heard on the member, but the
 * fixtures stay until the next Flush. Fixture user data leads from a contact back to its piece,
 * and sides_ remembers the member chosen for that contact until Ended.
 */
#include "platform/physics/static_chunks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace {
constexpr float kEps = 1e-4f;
// Piece addresses are even, which leaves the lowest bit free to mark user data as a Piece. It has
// to be masked off before the pointer is used.
constexpr uintptr_t kPieceTag = 1;

bool Near(float a, float b) { return std::fabs(a - b) <= kEps; }
// Compares by exact bit pattern, so 0.0 and -0.0 differ. The result is 64 bits wide so that a
// caller can shift it by 32.
uint64_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// The world box of a member's shapes, and whether they are one upright rectangle.
bool BoxOf(const Collider* c, b2AABB& box) {
    const auto& fixtures = c->fixtures();
    // The box starts inside out, so the first point or circle sets both corners.
    box.lowerBound.Set(INFINITY, INFINITY);
    box.upperBound.Set(-INFINITY, -INFINITY);
    bool rect = fixtures.size() == 1 && fixtures[0]->GetShape()->GetType() == b2Shape::e_polygon;
    bool anyPoint = false;
    for (const b2Fixture* f : fixtures) {
        const b2Transform& xf = f->GetBody()->GetTransform();
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            auto* circle = static_cast<const b2CircleShape*>(s);
            b2Vec2 p = b2Mul(xf, circle->m_p), r(circle->m_radius, circle->m_radius);
            box.lowerBound = b2Min(box.lowerBound, p - r);
            box.upperBound = b2Max(box.upperBound, p + r);
            continue;
        }
        auto* poly = static_cast<const b2PolygonShape*>(s);
        rect &= poly->m_count == 4;
        for (int i = 0; i < poly->m_count; i++) {
            b2Vec2 p = b2Mul(xf, poly->m_vertices[i]);
            box.lowerBound = b2Min(box.lowerBound, p);
            box.upperBound = b2Max(box.upperBound, p);
            anyPoint = true;
        }
    }
    if (!rect || !anyPoint) return false;
    // One polygon of four corners: upright when every corner lies on the box's edges.
    const b2Fixture* f = fixtures[0];
    auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
    // Quarter turns pass this test. A square turned by 45 degrees with corners (1, 0), (0, 1),
    // (-1, 0) and (0, -1) fails, since x = 0 is on neither side of a box from -1 to 1.
    for (int i = 0; i < poly->m_count; i++) {
        b2Vec2 p = b2Mul(f->GetBody()->GetTransform(), poly->m_vertices[i]);
        if (!(Near(p.x, box.lowerBound.x) || Near(p.x, box.upperBound.x)) ||
            !(Near(p.y, box.lowerBound.y) || Near(p.y, box.upperBound.y)))
            return false;
    }
    return true;
}

// Returns the squared distance, which is enough for comparing, and 0 inside the box. For a box
// from (0, 0) to (1, 1) and the point (3, 2), dx is 2 and dy is 1, giving 5.
float DistanceToBox(const b2AABB& box, b2Vec2 p) {
    float dx = std::max({box.lowerBound.x - p.x, 0.0f, p.x - box.upperBound.x});
    float dy = std::max({box.lowerBound.y - p.y, 0.0f, p.y - box.upperBound.y});
    return dx * dx + dy * dy;
}
}  // namespace

// ---- membership ----

StaticChunks::Chunk& StaticChunks::ChunkFor(const b2AABB& box) {
    // The centre alone picks the chunk, so a box across a border belongs wholly to one side and is
    // not merged with members of the other.
    b2Vec2 mid = 0.5f * (box.lowerBound + box.upperBound);
    // floor rather than truncation keeps the chunks around zero apart: a centre at x = -3 goes to
    // column -1, not 0.
    int64_t ix = int64_t(std::floor(mid.x / kChunkSize)), iy = int64_t(std::floor(mid.y / kChunkSize));
    // The column fills the high half and the row the low half. The mask stops a negative row from
    // spreading its sign bits: (1, -1) becomes 0x1ffffffff.
    int64_t id = (ix << 32) ^ (iy & 0xffffffff);
    std::unique_ptr<Chunk>& k = chunks_[id];
    if (!k) {
        k = std::make_unique<Chunk>();
        k->id = id;
    }
    return *k;
}

void StaticChunks::Add(Collider* c) {
    if (c->merged()) return;
    // The index into joining_ lets Remove take the collider out without a search.
    c->joinSlot_ = int(joining_.size());
    joining_.push_back(c);
}

void StaticChunks::Join(Collider* c) {
    c->joinSlot_ = -1;
    Member m{c, {}, false};
    // Measured at the flush rather than in Add, so the box reflects the fixtures as they are when
    // the chunk is built.
    m.upright = BoxOf(c, m.box);
    Chunk& k = ChunkFor(m.box);
    c->chunkId_ = k.id;
    c->chunkSlot_ = int(k.members.size());
    k.members.push_back(m);
    // The flag keeps a chunk from being listed in dirty_ twice.
    if (!k.dirty) dirty_.push_back(&k);
    k.dirty = true;
}

void StaticChunks::Remove(Collider* c) {
    if (c->joinSlot_ >= 0) {
        // Never joined: nothing was built for it.
        Collider* last = joining_.back();
        // The last entry fills the gap. When c is itself the last, these lines write its own slot
        // back, so setting it to -1 must come after them.
        joining_[size_t(c->joinSlot_)] = last;
        last->joinSlot_ = c->joinSlot_;
        joining_.pop_back();
        c->joinSlot_ = -1;
        return;
    }
    if (c->chunkSlot_ < 0) return;
    auto it = chunks_.find(c->chunkId_);
    if (it == chunks_.end()) return;
    Chunk& k = *it->second;
    EndContactsOf(c);
    for (auto& p : k.pieces)
        if (auto at = std::find(p->members.begin(), p->members.end(), c); at != p->members.end()) {
            // boxes and members run in parallel, so the box goes first, while the iterator into
            // members still gives the index.
            p->boxes.erase(p->boxes.begin() + (at - p->members.begin()));
            p->members.erase(at);
            p->stale = true;
        }
    size_t at = size_t(c->chunkSlot_);
    // The last member moves into the gap and learns its new slot. If c was last it gets its own
    // slot back, which is why chunkSlot_ is cleared only afterwards.
    k.members[at] = k.members.back();
    k.members[at].collider->chunkSlot_ = int(at);
    k.members.pop_back();
    c->chunkSlot_ = -1;
    if (!k.dirty) dirty_.push_back(&k);
    k.dirty = true;
}

// Leaving and joining again marks the old piece stale. That matters for a solo piece, whose key
// holds only the collider's address and would look unchanged after a move.
void StaticChunks::Changed(Collider* c) {
    Remove(c);
    Add(c);
}

void StaticChunks::EndContactsOf(const Collider* c) {
    // The member is heard no more at once, as a collider of its own would be when it leaves.
    std::vector<b2Contact*> mine;
    for (const auto& [contact, side] : sides_)
        if (side == c) mine.push_back(contact);
    // Gathered beforehand, so sides_ is not being walked while EndContact runs.
    for (b2Contact* contact : mine) {
        PhysicsWorld::Get().contacts().EndContact(contact);
        // Set to null instead of erased: the simulation still holds the contact, and without an
        // entry SideOf would choose another member for it. Done after EndContact, so a lookup
        // during that call still finds the leaving member.
        sides_[contact] = nullptr;
    }
}

// Only the bookkeeping goes; bodies and fixtures belong to their b2World and are not destroyed
// here.
void StaticChunks::Clear() {
    chunks_.clear();
    dirty_.clear();
    joining_.clear();
    sides_.clear();
}

// ---- building ----

void StaticChunks::Flush(b2World& world) {
    // Joining comes first because it marks the chunks that the loop below must rebuild.
    for (Collider* c : joining_) Join(c);
    joining_.clear();
    std::vector<Chunk*> dirty;
    // Taken into a local list, so a chunk marked dirty during a rebuild waits in dirty_ for the
    // next flush.
    dirty.swap(dirty_);
    for (Chunk* k : dirty) {
        // Cleared before Rebuild, which erases an empty chunk and leaves k dangling.
        k->dirty = false;
        Rebuild(world, *k);
    }
}

// The Piece must outlive this call: Box2D ends touching contacts inside DestroyFixture, and a
// listener may reach the Piece through the user data.
void StaticChunks::DropPiece(Chunk& k, Piece& p) {
    // The simulation wakes what touched it, which then settles on what replaces it (or falls).
    k.body->DestroyFixture(p.fixture);
    p.fixture = nullptr;
}

// Plans the wanted pieces and their keys first, then moves matching old pieces over, builds the
// missing ones and drops what is left.
void StaticChunks::Rebuild(b2World& world, Chunk& k) {
    struct Wanted {
        uint64_t key[6];
        std::vector<size_t> members;
        b2AABB box;
        bool solo;
    };
    std::vector<Wanted> wanted;
    // Boxes that may merge, grouped by layer and surface: first into rows, then rows into blocks.
    std::vector<size_t> boxes;
    for (size_t i = 0; i < k.members.size(); i++) {
        const Member& m = k.members[i];
        // A merged piece is filtered by its first member alone, so a collider with ignored pairs
        // cannot share one.
        if (m.upright && m.collider->ignored_.empty()) {
            boxes.push_back(i);
            continue;
        }
        // Pairs that ignore each other, and other shapes, stay pieces of their own.
        wanted.push_back({{1, uint64_t(uintptr_t(m.collider)), 0, 0, 0, 0}, {i}, m.box, true});
    }
    auto group = [&](size_t i) {
        const Collider* c = k.members[i].collider;
        return std::pair{uint64_t(c->gameObject()->layer()), Bits(c->friction()) << 32 | Bits(c->bounciness())};
    };
    // Puts boxes of one group and height next to each other from left to right, so each needs
    // comparing only with the latest row.
    std::sort(boxes.begin(), boxes.end(), [&](size_t a, size_t b) {
        const b2AABB &x = k.members[a].box, &y = k.members[b].box;
        return std::tuple(group(a), x.lowerBound.y, x.upperBound.y, x.lowerBound.x) <
               std::tuple(group(b), y.lowerBound.y, y.upperBound.y, y.lowerBound.x);
    });
    std::vector<Wanted> rows;
    for (size_t i : boxes) {
        const b2AABB& b = k.members[i].box;
        if (!rows.empty()) {
            Wanted& r = rows.back();
            // At equal height, boxes spanning 0..1, 1..2 and 3..4 give a row 0..2 and a second row
            // 3..4, because 3 lies beyond 2 + kEps.
            if (group(r.members[0]) == group(i) && Near(r.box.lowerBound.y, b.lowerBound.y) &&
                Near(r.box.upperBound.y, b.upperBound.y) && b.lowerBound.x <= r.box.upperBound.x + kEps) {
                // max, because an overlapping box can end before the row does.
                r.box.upperBound.x = std::max(r.box.upperBound.x, b.upperBound.x);
                r.members.push_back(i);
                continue;
            }
        }
        rows.push_back({{}, {i}, b, false});
    }
    std::sort(rows.begin(), rows.end(), [&](const Wanted& a, const Wanted& b) {
        return std::tuple(group(a.members[0]), a.box.lowerBound.x, a.box.upperBound.x, a.box.lowerBound.y) <
               std::tuple(group(b.members[0]), b.box.lowerBound.x, b.box.upperBound.x, b.box.lowerBound.y);
    });
    for (Wanted& r : rows) {
        // Solo pieces were pushed first, and this check keeps a row from growing one of them.
        if (!wanted.empty() && !wanted.back().solo) {
            Wanted& w = wanted.back();
            // Rows spanning x 0..2 at heights 0..1 and 1..2 become one block of 2 by 2; a row
            // spanning 0..3 above them stays apart.
            if (group(w.members[0]) == group(r.members[0]) && Near(w.box.lowerBound.x, r.box.lowerBound.x) &&
                Near(w.box.upperBound.x, r.box.upperBound.x) && r.box.lowerBound.y <= w.box.upperBound.y + kEps) {
                w.box.upperBound.y = std::max(w.box.upperBound.y, r.box.upperBound.y);
                w.members.insert(w.members.end(), r.members.begin(), r.members.end());
                continue;
            }
        }
        wanted.push_back(std::move(r));
    }
    for (Wanted& w : wanted)
        if (!w.solo) {
            auto [layer, surface] = group(w.members[0]);
            // The 2 in the high half keeps a merged key from equalling a solo key, which starts
            // with 1.
            w.key[0] = 2ull << 32 | layer;
            w.key[1] = surface;
            w.key[2] = Bits(w.box.lowerBound.x), w.key[3] = Bits(w.box.lowerBound.y);
            w.key[4] = Bits(w.box.upperBound.x), w.key[5] = Bits(w.box.upperBound.y);
        }

    // Pieces built from the same members are kept, with their contacts; the others go.
    auto keyOf = [](const uint64_t* key) { return std::vector<uint64_t>(key, key + 6); };
    std::map<std::vector<uint64_t>, std::unique_ptr<Piece>> old;
    for (auto& p : k.pieces) {
        // Stale pieces go before the matching, so an equal key cannot bring them back.
        if (p->stale) DropPiece(k, *p);
        else old.emplace(keyOf(p->key), std::move(p));
    }
    k.pieces.clear();
    if (k.members.empty()) {
        for (auto& [key, p] : old) DropPiece(k, *p);
        if (k.body) world.DestroyBody(k.body);
        chunks_.erase(k.id);  // k is gone from here on
        return;
    }
    if (!k.body) {
        // A default definition is a static body at the origin without rotation, so its local
        // coordinates are world coordinates.
        b2BodyDef def;
        k.body = world.CreateBody(&def);
    }
    std::vector<b2Fixture*> made;
    for (Wanted& w : wanted) {
        auto found = old.find(keyOf(w.key));
        if (found != old.end()) {
            k.pieces.push_back(std::move(found->second));
            old.erase(found);
            continue;
        }
        auto p = std::make_unique<Piece>();
        std::copy(w.key, w.key + 6, p->key);
        for (size_t i : w.members) {
            p->members.push_back(k.members[i].collider);
            p->boxes.push_back(k.members[i].box);
        }
        const Collider* first = p->members[0];
        b2FixtureDef fd;
        fd.friction = first->friction();
        fd.restitution = first->bounciness();
        fd.density = 0;
        // The address stays valid when the unique_ptr moves into k.pieces, since the Piece itself
        // does not move.
        fd.userData.pointer = reinterpret_cast<uintptr_t>(p.get()) | kPieceTag;
        if (w.solo) {
            // The member's own shapes, carried into the chunk's frame (the world's).
            for (const b2Fixture* f : first->fixtures()) {
                const b2Transform& xf = f->GetBody()->GetTransform();
                if (f->GetShape()->GetType() == b2Shape::e_circle) {
                    b2CircleShape s = *static_cast<const b2CircleShape*>(f->GetShape());
                    s.m_p = b2Mul(xf, s.m_p);
                    // CreateFixture clones the shape, so a local one is enough.
                    fd.shape = &s;
                    p->fixture = k.body->CreateFixture(&fd);
                } else {
                    auto* src = static_cast<const b2PolygonShape*>(f->GetShape());
                    b2Vec2 points[b2_maxPolygonVertices];
                    for (int i = 0; i < src->m_count; i++) points[i] = b2Mul(xf, src->m_vertices[i]);
                    b2PolygonShape s;
                    s.Set(points, src->m_count);
                    fd.shape = &s;
                    p->fixture = k.body->CreateFixture(&fd);
                }
            }
        } else {
            b2PolygonShape s;
            b2Vec2 half = 0.5f * (w.box.upperBound - w.box.lowerBound);
            s.SetAsBox(half.x, half.y, w.box.lowerBound + half, 0);
            fd.shape = &s;
            p->fixture = k.body->CreateFixture(&fd);
        }
        made.push_back(p->fixture);
        k.pieces.push_back(std::move(p));
    }
    // Matches were taken out of the map above, so what remains is no longer wanted.
    for (auto& [key, p] : old) DropPiece(k, *p);
    // What sleeps where a block came back would stay inside it.
    PhysicsWorld::Get().WakeBodiesUnder(made);
}

void StaticChunks::RefilterAll() {
    for (auto& [id, k] : chunks_)
        for (auto& p : k->pieces)
            if (p->fixture) p->fixture->Refilter();
}

// ---- contacts ----

Collider* StaticChunks::Representative(const b2Fixture* f) {
    uintptr_t v = const_cast<b2Fixture*>(f)->GetUserData().pointer;
    // Null means that the fixture is not a piece, or that its last member left and the next flush
    // has yet to replace it.
    if (!(v & kPieceTag)) return nullptr;
    const Piece* p = reinterpret_cast<const Piece*>(v & ~kPieceTag);
    return p->members.empty() ? nullptr : p->members[0];
}

// The choice is made once per contact and kept, so a body sliding along a merged row is heard on
// the same member from beginning to end. The fixture must carry the piece tag.
Collider* StaticChunks::SideOf(b2Contact* contact, const b2Fixture* piece) {
    if (auto it = sides_.find(contact); it != sides_.end()) return it->second;
    uintptr_t v = const_cast<b2Fixture*>(piece)->GetUserData().pointer;
    const Piece* p = reinterpret_cast<const Piece*>(v & ~kPieceTag);
    Collider* best = p->members.empty() ? nullptr : p->members[0];
    if (p->members.size() > 1) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const b2Fixture* other = contact->GetFixtureA() == piece ? contact->GetFixtureB() : contact->GetFixtureA();
        // Without manifold points Box2D leaves wm unfilled, so the other body's centre of mass is
        // used.
        b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : other->GetBody()->GetWorldCenter();
        float nearest = INFINITY;
        // The strict comparison lets the earlier member win a tie, as when the point lies on the
        // border of two blocks and both distances are 0.
        for (size_t i = 0; i < p->members.size(); i++)
            if (float d = DistanceToBox(p->boxes[i], at); d < nearest) nearest = d, best = p->members[i];
    }
    sides_.emplace(contact, best);
    return best;
}

// Box2D can reuse a contact's address, and a leftover entry would give the new contact the old
// member.
void StaticChunks::Ended(b2Contact* contact) { sides_.erase(contact); }

// Pieces of a single member count too, while queued colliders add nothing until Flush.
int StaticChunks::pieceCount() const {
    int n = 0;
    for (const auto& [id, k] : chunks_) n += int(k->pieces.size());
    return n;
}

int StaticChunks::memberCount() const {
    int n = int(joining_.size());
    for (const auto& [id, k] : chunks_) n += int(k->members.size());
    return n;
}
