#pragma once

#include <cstdint>

class BaseObject;

// The process-wide table of scene objects: 128 plain, non-owning pointers, one per object id. An
// object's index is its id; its click button's id is 1000 + the id. A free entry is null.
constexpr int kClicableMapSize = 128;
extern BaseObject* ClicableMap[kClicableMapSize];

// The entry at the index; null for any index above 127 (so -1, seen unsigned, is null too).
BaseObject* GetObjectById(unsigned int index);
// Empties every entry (objects still alive keep their ids but are no longer found).
void ClearClicableMap();

// Names an object by id; -1 when empty. Hints keep objects this way.
class BaseObjectHandle
{
public:
    BaseObjectHandle() = default;
    explicit BaseObjectHandle(std::int32_t id) : miId(id) {}

    void SetId(std::int32_t id) { miId = id; }
    std::int32_t GetId() const { return miId; }
    bool operator==(const BaseObjectHandle& other) const { return miId == other.miId; }
    bool IsValid() const { return miId >= 0 && GetObjectById(static_cast<unsigned int>(miId)) != nullptr; }
    BaseObject* Get() const { return GetObjectById(static_cast<unsigned int>(miId)); }

private:
    std::int32_t miId = -1;
};
