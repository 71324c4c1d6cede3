// Text buffer helpers.
#pragma once

#include <string>

struct StringBuilderExtension {
    // Empties the text and gives its memory back.
    static std::string& Clear(std::string& pBuilder) {
        pBuilder.clear();
        pBuilder.shrink_to_fit();
        return pBuilder;
    }
};
