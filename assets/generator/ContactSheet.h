#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

// One picture with every picture of the pack as a thumbnail over its name, on a checkerboard so
// transparent parts show, in name order: a reviewer sees the whole pack at a glance.
class ContactSheet {
public:
    void add(const std::string& name, const std::vector<uint8_t>& png);
    std::vector<uint8_t> render();

private:
    struct Entry {
        std::unique_ptr<Canvas> thumb;
        int width = 0, height = 0;
    };
    std::map<std::string, Entry> entries_;
};
