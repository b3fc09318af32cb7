#pragma once
// Clothes authored with a unit template: which picture goes where on which part. Nothing dresses
// a unit from it yet.
#include <string>
#include <vector>

#include "platform/scene/reflect.h"

enum class ClothesType { Hat = 0, Shirt = 1, RSleeve = 2, LSleeve = 3, RPants = 4, LPants = 5, RShoe = 6, LShoe = 7 };
REFLECT_ENUM(ClothesType, Hat, Shirt, RSleeve, LSleeve, RPants, LPants, RShoe, LShoe)

struct ClothesPack {
    std::string codeName;
    ClothesType type = ClothesType::Hat;
    std::vector<Vector2> localPos;
    std::vector<Vector2> size;
};

class ClothesManager : public Component {
public:
    std::vector<ClothesPack> packs;
};
