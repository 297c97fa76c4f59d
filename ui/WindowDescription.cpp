/*
 * Finds a component's place by searching the constant table from its start for an exact,
 * case-sensitive name.
 */
#include "WindowDescription.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace varmintix {

const ComponentPlace& PlaceOf(std::string_view name) {
    const auto found = std::find_if(MainWindowPlaces.begin(), MainWindowPlaces.end(),
                                    [name](const ComponentPlace& p) { return p.name == name; });
    if (found == MainWindowPlaces.end())
        throw std::out_of_range("No component named " + std::string(name));
    // This refers into the static table itself, so callers may keep it.
    return *found;
}

} // namespace varmintix
