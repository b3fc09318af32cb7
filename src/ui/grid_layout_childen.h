#pragma once
// Lays the children out in rows of FixHozirontals, one unit apart, the first row from StartPivot
// and each further row one unit below the last.
#include "platform/scene/object.h"
#include "platform/scene/reflect.h"

class GridLayoutChilden : public Component {
public:
    int FixHozirontals = 1;
    Vector2 StartPivot;

    void SetPosition();

protected:
    // Authored children take their places as the template is made.
    void Start() override { SetPosition(); }
};
