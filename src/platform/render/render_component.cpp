/*
 * Gives each renderer its serial and its place in draw order; the layer is stored by name and
 * looked up again on each request.
 */
#include "platform/render/render_component.h"

#include "platform/render/instance_list.h"
#include "platform/scene/layers.h"

using Renderers = InstanceList<RenderComponent>;

int SortingLayerOf(const std::string& name) {
    int i = Layers::SortingLayerIndex(name);
    if (i >= 0) return i;
    // An unknown layer with no "Default" listed gives max(-1, 0) = 0, so a sort key never holds a
    // negative layer.
    return std::max(Layers::SortingLayerIndex("Default"), 0);
}

RenderComponent::RenderComponent() : serial_(Renderers::Add(this)) {}

RenderComponent::~RenderComponent() { Renderers::Remove(this); }

int RenderComponent::sortingLayerID() const { return SortingLayerOf(sortingLayerName); }

void RenderComponent::SetSortingLayerID(int id) { sortingLayerName = Layers::SortingLayerName(id); }

const std::vector<RenderComponent*>& RenderComponent::All() { return Renderers::All(); }

REFLECT(RenderComponent, Component, FIELD(sortingLayerName), FIELD(sortingOrder), FIELD(maskInteraction), FIELD(cacheStatic));
