#pragma once
// A block of the generated map: its picture, its collider and its hit points. A block whose hit
// points run out hides with an effect and is listed with the battle registry until the player
// rebuilds it; a map reset puts it back into its pool.
#include <memory>
#include <vector>

#include "platform/assets/template.h"
#include "platform/render/sprite.h"
#include "world/map_records.h"

class Collider;
class MaterialCustom;
class SpriteRenderer;

enum class StateBlock { BRIGHT = 0, DARK = 1, IDLE = 2 };
REFLECT_ENUM(StateBlock, BRIGHT, DARK, IDLE)

class BlockModule : public Component {
public:
    StateBlock stateBlock = StateBlock::BRIGHT;  // authored; nothing reads it
    Ref<MaterialCustom> body;
    std::vector<SpritePtr> StateHp;  // block pictures; the first is the intact one
    Ref<SpriteRenderer> Visual;      // on a child object
    Ref<Collider> Col;
    TemplateRef FxImpact;            // shown where the block breaks
    std::shared_ptr<DataMaterial> data;

    MaterialCustom* Body() const { return body.Get(); }
    // The body's hit points are gone.
    bool stateBody() const;

    // Takes the cell: intact picture, collider on, full hit points, registered.
    void Create(std::shared_ptr<DataMaterial> dataMaterial);
    void OnBlockDestroy();
    void TakeDmg(float Dmg, float Through = 0);
    // Brings the block back: after timeDelay it pops up out of sight and drops back into its cell.
    virtual void Rebuild(float timeDelay);
    // Leaves the map and goes back to its pool.
    void ResetMap();

    static constexpr float DestroyFxSeconds = 3;
    static constexpr float RiseHeight = 5, RiseSeconds = 0.01f, DropSeconds = 0.4f;

private:
    void BindDeath();
    void UnbindDeath();
    void ShowIntact();
    int deathListener_ = 0;
};
