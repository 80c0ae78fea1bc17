#include "app/support/ZoneAndLocale.h"

#include <cstdlib>
#include <ctime>

namespace lexmoor::testing {

ZoneAndLocale::ZoneAndLocale(const std::string& zone, const QString& locale) {
    if (const char* current = std::getenv("TZ")) {
        previousZone_ = current;
    }
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
    QLocale::setDefault(QLocale(locale));
}

ZoneAndLocale::~ZoneAndLocale() {
    if (previousZone_) {
        ::setenv("TZ", previousZone_->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    QLocale::setDefault(previousLocale_);
}

}  // namespace lexmoor::testing
