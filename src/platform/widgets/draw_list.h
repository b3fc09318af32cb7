#pragma once
// The triangles of every shown widget for one frame, in drawing order, grouped by texture and clip
// rectangle, then sent through the renderer's immediate drawing (render/draw.h).
#include <vector>

#include "platform/render/draw.h"

struct DrawBatch {
    Texture* texture = nullptr;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from firstVertex
    bool clipped = false;
    Rect clip;  // screen pixels, y down
};

class DrawList {
public:
    void Clear();
    // Clips what follows to an interface world rectangle (y up), or stops clipping.
    void SetClip(const Rect* worldClip);
    // Starts a mesh on a texture (null: plain colour); its vertices are numbered from 0.
    void BeginMesh(Texture* texture);
    // Interface world position (y up); uv as sprites give it, v up.
    void AddVertex(Vector2 world, Vector2 uv, Color color);
    void AddTriangle(int a, int b, int c);
    // Two triangles over corners bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const Vector2 world[4], const Vector2 uv[4], Color color);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    // Draws the batches on the current render target.
    void Submit() const;

    float screenHeight = 0;  // turns y up into y down

private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    bool clipped_ = false;
    Rect clip_;
    int meshBase_ = 0;  // first vertex of the current mesh, counted from its batch
};
