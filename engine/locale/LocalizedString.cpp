/*
 * Looks the entry up through LocalizationSettings on each call and turns a missing one into "".
 */
#include "engine/locale/LocalizedString.h"

#include "engine/locale/LocalizationSettings.h"

namespace engine {

std::string LocalizedString::GetLocalizedString() const {
    if (IsEmpty()) return {};
    return LocalizationSettings::Instance().GetLocalizedString(table, key).value_or(std::string());
}

}  // namespace engine
