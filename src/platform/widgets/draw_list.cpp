/*
 * Gathers the frame's triangles in two shared arrays, cut into batches wherever the texture or
 * clip changes. SetClip acts on meshes begun after it, and BeginMesh has to precede vertices and
 * triangles, since both are counted on the last batch. Submit then draws the batches in the order
 * they were begun.
 */
#include "platform/widgets/draw_list.h"

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clipped_ = false;
    meshBase_ = 0;
}

void DrawList::SetClip(const Rect* worldClip) {
    clipped_ = worldClip != nullptr;
    if (worldClip) clip_ = {worldClip->x, screenHeight - worldClip->yMax(), worldClip->width, worldClip->height};
}

void DrawList::BeginMesh(Texture* texture) {
    DrawBatch* last = batches_.empty() ? nullptr : &batches_.back();
    // The rectangles are compared only while clipping, because clip_ keeps its old value after
    // SetClip(nullptr).
    bool same = last && last->texture == texture && last->clipped == clipped_ && (!clipped_ || last->clip == clip_);
    if (!same) {
        batches_.push_back({texture, int(vertices_.size()), 0, int(indices_.size()), 0, clipped_, clip_});
        last = &batches_.back();
    }
    // A mesh joining a batch that holds 4 vertices gets base 4, so its triangle 0, 1, 2 is stored
    // as 4, 5, 6.
    meshBase_ = last->vertexCount;
}

void DrawList::AddVertex(Vector2 world, Vector2 uv, Color c) {
    vertices_.push_back({{world.x, screenHeight - world.y}, Color32(c), {uv.x, 1 - uv.y}});
    batches_.back().vertexCount++;
}

void DrawList::AddTriangle(int a, int b, int c) {
    indices_.insert(indices_.end(), {meshBase_ + a, meshBase_ + b, meshBase_ + c});
    batches_.back().indexCount += 3;
}

void DrawList::AddQuad(const Vector2 world[4], const Vector2 uv[4], Color color) {
    for (int i = 0; i < 4; i++) AddVertex(world[i], uv[i], color);
    AddTriangle(0, 1, 2);
    AddTriangle(0, 2, 3);
}

void DrawList::Submit() const {
    for (const DrawBatch& b : batches_) {
        if (b.indexCount == 0) continue;
        if (b.clipped) Draw::PushClip(b.clip);
        Draw::Geometry(b.texture, std::span<const Vertex>(vertices_.data() + b.firstVertex, size_t(b.vertexCount)),
                       std::span<const int>(indices_.data() + b.firstIndex, size_t(b.indexCount)));
        if (b.clipped) Draw::PopClip();
    }
}
