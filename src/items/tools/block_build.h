#pragma once
// The block builder: a frame of builder cells that follows the finger; each cell lays a block
// where it finds free room, in the square of a grid of Grid it is over, and the block joins the
// placed objects the player can undo.
#include <string>
#include <vector>

#include "items/item_control.h"
#include "platform/assets/template.h"

class NormalBlockBuildChild : public ItemControl {
public:
    TemplateRef blockSpawn;  // the block laid
    float Grid = 0.5f;       // blocks fill the squares of this grid; 0: exactly at the cell

    // Lays a block at the cell, unless something is within Range there; the block, or null.
    SceneObject* Build();
    // Where the cell lays its block now.
    Vector3 BuildPoint() const;

protected:
    void Awake() override;
};

class Normal_Block_Build : public ItemControl {
public:
    std::vector<Ref<NormalBlockBuildChild>> block_Build_Childs;
    std::string NameSoundBuild;  // played when a move lays blocks; none when empty

    static constexpr int MaxStops = 200;

    // A press lays blocks where it starts, as a move does.
    void OnInit(const std::vector<Vector3>& currentScreenPos) override;
    // Moves to posUse, laying blocks all along the way from where it was: a quick finger leaves
    // no gaps.
    void Use(Vector3 posUse) override;

private:
    // One stop on the way: the cells lay what they can; true when any did.
    bool BuildAt(Vector3 at);
    // The longest move between two stops: half the finest grid of the cells.
    float StepLength() const;
};
