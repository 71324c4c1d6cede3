// A price as the store shows it.
#pragma once

#include <string>

struct GData {
    std::string price;
};
