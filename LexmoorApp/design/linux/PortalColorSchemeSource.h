#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>

#include "design/ColorScheme.h"

namespace lexmoor::app::design {

// The desktop's light or dark preference from the XDG desktop portal's Settings interface
// ("org.freedesktop.appearance" / "color-scheme": 1 prefers dark; 0, 2, anything else or no
// portal at all is light), followed through its SettingChanged signal. The first read is
// synchronous with a short timeout, so a window opens in the right scheme.
class PortalColorSchemeSource final : public ColorSchemeSource {
    Q_OBJECT

  public:
    explicit PortalColorSchemeSource(QDBusConnection bus = QDBusConnection::sessionBus(),
                                     QObject* parent = nullptr);

    ColorScheme current() const override { return scheme_; }

  private Q_SLOTS:
    void settingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

  private:
    void update(ColorScheme scheme);

    QDBusConnection bus_;
    ColorScheme scheme_ = ColorScheme::light;
};

}  // namespace lexmoor::app::design
