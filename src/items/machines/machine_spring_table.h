#pragma once
// A spring table: its coils stretch with the gap between its two plates.
#include <vector>

#include "platform/scene/object.h"

class SpringTable : public Component {
public:
    Ref<Transform> target1, target2;  // the two plates
    float parameter = 1;              // stretch factor
    std::vector<Ref<Transform>> Loxos;  // the coils

    static constexpr float CoilWidth = 0.2f;

    // A coil's local scale for the plates' current gap (depth kept at 1 so the coil stays drawn).
    Vector3 CoilScale() const;

protected:
    void Update() override;
};
