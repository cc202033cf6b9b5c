#include "Framework/BaseGameEntity.h"

// Out of line, so the class's virtual table has one home.
BaseGameEntity::~BaseGameEntity() = default;
