#pragma once
// Static colliders that ask to be merged (Collider::mergeStatic, e.g. the blocks of a map) share
// one static body per chunk of the world: touching boxes of the same layer and surface are merged
// into rows, and rows of the same span into rectangles, so a body resting on a row of blocks keeps
// one contact instead of one per block. A chunk is rebuilt before the next step when a member
// leaves, enters, moves or changes, and only its changed pieces are made anew. A collider joins
// its chunk at that rebuild too, so one that enters and leaves between two steps (a pooled block
// spawned and taken back) costs the chunks nothing.
//
// Each member keeps its own shape in a lookup world that never steps: queries, bounds and points
// see every collider on its own, exactly as if it were not merged. A contact with a merged piece
// is heard as a contact with the member nearest its first point.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Collider;

class StaticChunks {
public:
    static constexpr float kChunkSize = 16;

    // Joins before the next step.
    void Add(Collider* c);
    void Remove(Collider* c);
    // The member's layer, surface, pose or ignored pairs changed.
    void Changed(Collider* c);
    // Rebuilds the dirty chunks in `world` (before a step).
    void Flush(b2World& world);
    // A world that is made afresh drops every chunk (they must be empty then).
    void Clear();
    void RefilterAll();

    // A merged piece's stand-in for filtering: the layer and pairs of its first member.
    static Collider* Representative(const b2Fixture* f);
    // The member a contact with a merged piece is heard on; null once that member left.
    Collider* SideOf(b2Contact* contact, const b2Fixture* piece);
    // The simulation ended the contact.
    void Ended(b2Contact* contact);

    // Merged pieces in the world now, and members over all chunks with those about to join
    // (benchmarks, tests).
    int pieceCount() const;
    int memberCount() const;

private:
    struct Member {
        Collider* collider;
        b2AABB box;
        bool upright = false;  // one upright rectangle: may merge with its neighbours
    };
    struct Piece {
        b2Fixture* fixture = nullptr;
        std::vector<Collider*> members;
        std::vector<b2AABB> boxes;  // of each member, to tell which one a contact touches
        uint64_t key[6] = {};  // what it was built from; an unchanged piece is kept
        bool stale = false;    // a member left it: make it anew so its contacts begin again
    };
    struct Chunk {
        int64_t id = 0;
        b2Body* body = nullptr;
        std::vector<Member> members;
        std::vector<std::unique_ptr<Piece>> pieces;
        bool dirty = false;
    };
    Chunk& ChunkFor(const b2AABB& box);
    void Join(Collider* c);
    void Rebuild(b2World& world, Chunk& k);
    void DropPiece(Chunk& k, Piece& p);
    void EndContactsOf(const Collider* c);

    std::unordered_map<int64_t, std::unique_ptr<Chunk>> chunks_;
    std::vector<Chunk*> dirty_;
    std::vector<Collider*> joining_;  // added since the last flush
    // Contacts with merged pieces and the member each is heard on (null: that member left).
    std::unordered_map<b2Contact*, Collider*> sides_;
};
