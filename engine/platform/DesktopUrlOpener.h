// Opens web addresses in the desktop's browser through "xdg-open", started directly with the address
// as its one argument (no shell). Only http:// and https:// addresses are opened; anything else is
// logged and dropped. The child is reaped in the background so no zombie is left.
#pragma once

#include "engine/core/Services.h"

#include <string>

namespace eng {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const std::string& pUrl) override;

    // http:// or https:// followed by something, with no control characters.
    [[nodiscard]] static bool isWebAddress(const std::string& pUrl);
};

} // namespace eng
