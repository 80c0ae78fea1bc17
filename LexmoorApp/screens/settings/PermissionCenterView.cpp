#include "screens/settings/PermissionCenterView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/Glass.h"
#include "design/Headers.h"
#include "design/SmallViews.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "model/EnumTable.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"

namespace lexmoor::app::settings {

PermissionCenterView::PermissionCenterView(AppState& state, QWidget* parent)
    : QWidget(parent), state_(&state) {
    setObjectName(QStringLiteral("permissionCenter"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new design::SectionHeader(
        QStringLiteral("Permission Center"),
        QStringLiteral("Activity tracking needs no permission; capabilities degrade gracefully "
                       "when optional permissions are unavailable"),
        content));

    const auto& kinds = EnumTable<PermissionKind>::entries;
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const PermissionKind kind = kinds[index].value;
        Row& row = rows_[static_cast<std::size_t>(kind)];
        row.kind = kind;
        auto* block = new QWidget;
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        auto* header = new QHBoxLayout;
        row.title = new QLabel(QString::fromUtf8(
            kinds[index].display.data(), static_cast<qsizetype>(kinds[index].display.size())));
        row.title->setTextFormat(Qt::PlainText);
        QFont titleFont = design::font(design::TextStyle::body);
        titleFont.setWeight(QFont::Medium);
        row.title->setFont(titleFont);
        header->addWidget(row.title);
        header->addStretch(1);
        row.badge = new design::PermissionBadge(PermissionState::notDetermined);
        header->addWidget(row.badge);
        lines->addLayout(header);
        row.explanation =
            design::toneLabel(explanation(kind), design::font(design::TextStyle::caption),
                              design::TextTone::secondary, block);
        row.explanation->setWordWrap(true);
        lines->addWidget(row.explanation);
        row.buttons = new QWidget;
        auto* buttons = new QHBoxLayout(row.buttons);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        row.grant = design::brandButton(QStringLiteral("Grant"), true);
        row.openSettings = design::brandButton(QStringLiteral("Open Settings"), false);
        // Every row's buttons read alike: each is named by the permission it is for, and says
        // why as its description.
        screens::nameForItem(*row.grant, QStringLiteral("Grant ") + row.title->text());
        screens::nameForItem(*row.openSettings,
                             QStringLiteral("Open Settings for ") + row.title->text());
        for (design::BrandButton* button : {row.grant, row.openSettings}) {
            button->setAccessibleDescription(row.explanation->text());
        }
        buttons->addWidget(row.grant);
        buttons->addWidget(row.openSettings);
        buttons->addStretch(1);
        lines->addWidget(row.buttons);
        column->addWidget(block);
        if (index + 1 < kinds.size()) {
            column->addWidget(screens::divider(nullptr, 0.12));
        }
        connect(row.grant, &QAbstractButton::clicked, this, [this, kind] {
            if (!state_.isNull()) {
                state_->permissionProvider()->request(kind);
                state_->refreshPermissions();
            }
        });
        connect(row.openSettings, &QAbstractButton::clicked, this, [this, kind] {
            if (!state_.isNull()) {
                state_->permissionProvider()->openSystemSettings(kind);
            }
        });
    }
    outer->addWidget(design::cardStyle(content));
    connect(&state, &AppState::permissionStatusesChanged, this, &PermissionCenterView::reload);
    reload();
}

QString PermissionCenterView::explanation(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::wordAutomation:
            return QStringLiteral("Word and Pages do not run on Linux; no document is read.");
        case PermissionKind::fileAccess:
            return QStringLiteral("Only used for files or folders you explicitly select.");
        case PermissionKind::notifications:
            return QStringLiteral(
                "Used to deliver goal, streak, and milestone notifications. Optional.");
        case PermissionKind::launchAtLogin:
            return QStringLiteral(
                "Allows background tracking to begin automatically after you log in.");
    }
    return {};
}

bool PermissionCenterView::offersGrant(PermissionKind kind, PermissionState state) {
    return state == PermissionState::notDetermined && kind != PermissionKind::fileAccess;
}

bool PermissionCenterView::offersSettings(PermissionState state) {
    return state == PermissionState::denied || state == PermissionState::notDetermined;
}

void PermissionCenterView::reload() {
    if (state_.isNull()) {
        return;
    }
    const auto& provider = *state_->permissionProvider();
    for (Row& row : rows_) {
        const PermissionState state = provider.status(row.kind).state;
        row.badge->setState(state);
        const bool grant = offersGrant(row.kind, state);
        // Where this desktop has no settings page for the kind, there is nothing to open.
        const bool settings = offersSettings(state) && provider.canOpenSystemSettings(row.kind);
        row.grant->setVisible(grant);
        row.openSettings->setVisible(settings);
        row.buttons->setVisible(grant || settings);
    }
}

}  // namespace lexmoor::app::settings
