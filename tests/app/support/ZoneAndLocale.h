#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <string>

namespace lexmoor::testing {

// Sets the time zone (TZ, reread by the C library, ICU and Qt) and Qt's default locale for its
// lifetime, and puts back what it found.
class ZoneAndLocale {
  public:
    ZoneAndLocale(const std::string& zone, const QString& locale);
    ~ZoneAndLocale();
    ZoneAndLocale(const ZoneAndLocale&) = delete;
    ZoneAndLocale& operator=(const ZoneAndLocale&) = delete;

  private:
    std::optional<std::string> previousZone_;
    QLocale previousLocale_;
};

}  // namespace lexmoor::testing
