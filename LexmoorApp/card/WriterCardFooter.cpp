#include "card/WriterCardFooter.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSaveFile>
#include <QSignalBlocker>
#include <algorithm>
#include <set>
#include <string>

#include "card/WriterCardExporter.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/EnumTable.h"
#include "model/LexmoorError.h"
#include "services/AppContainer.h"
#include "services/ReportService.h"
#include "shell/AppState.h"

namespace lexmoor::app::card {

namespace {

constexpr qreal kExportScale = 2;

template <class E>
QString label(E value) {
    const std::string_view name = displayName(value);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* result = new QLabel(text, parent);
    result->setTextFormat(Qt::PlainText);
    design::applyTextStyle(*result, design::TextStyle::body, design::TextTone::secondary);
    return result;
}

QComboBox* menu(const char* name, QWidget* parent) {
    auto* result = new QComboBox(parent);
    result->setObjectName(QLatin1String(name));
    result->setFixedWidth(WriterCardFooter::kMenuWidth);
    return result;
}

}  // namespace

WriterCardFooter::WriterCardFooter(AppState& state, WriterCardData data,
                                   std::shared_ptr<FilePicker> picker, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      data_(std::move(data)),
      picker_(std::move(picker)),
      paletteMenu_(menu("cardPalette", this)),
      motionMenu_(menu("cardAnimation", this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(10);
    QLabel* colour = caption(QStringLiteral("Color"), this);
    row->addWidget(colour);
    row->addWidget(design::glassPicker(paletteMenu_, this));
    QLabel* motion = caption(QStringLiteral("Motion"), this);
    row->addWidget(motion);
    row->addWidget(design::glassPicker(motionMenu_, this));
    // Each caption is its picker's label: a screen reader hears both, the label and the value.
    design::GlassLabeled::tie(*colour, *paletteMenu_);
    design::GlassLabeled::tie(*motion, *motionMenu_);
    row->addSpacing(10);
    row->addStretch(1);
    auto* copy = design::brandButton(QStringLiteral("Copy"), false, this);
    copy->setObjectName(QStringLiteral("copyCard"));
    copy->setSymbol("doc.on.doc");
    // "Copy" alone would not say what goes on the clipboard.
    copy->setAccessibleName(QStringLiteral("Copy writer card"));
    copy->setAccessibleDescription(QStringLiteral("Puts the card on the clipboard as a picture"));
    copy_ = copy;
    auto* save = design::brandButton(QStringLiteral("Export PNG"), true, this);
    save->setObjectName(QStringLiteral("exportCard"));
    save->setSymbol("square.and.arrow.up");
    for (QWidget* button : {static_cast<QWidget*>(copy), static_cast<QWidget*>(save)}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button);
    }

    for (const auto& entry : EnumTable<CardAnimation>::entries) {
        motionMenu_->addItem(label(entry.value), static_cast<int>(entry.value));
    }

    connect(copy, &QAbstractButton::clicked, this, &WriterCardFooter::copyCard);
    connect(save, &QAbstractButton::clicked, this, &WriterCardFooter::exportCard);
    // `activated` comes from the writer only: rebuilding the menus saves nothing.
    connect(paletteMenu_, &QComboBox::activated, this, [this](int index) {
        if (state_.isNull() || index < 0) {
            return;
        }
        const auto palette = static_cast<CardPalette>(paletteMenu_->itemData(index).toInt());
        state_->changeSettings([palette](UserSettings& s) { s.cardPalette = palette; });
    });
    connect(motionMenu_, &QComboBox::activated, this, [this](int index) {
        if (state_.isNull() || index < 0) {
            return;
        }
        const auto motion = static_cast<CardAnimation>(motionMenu_->itemData(index).toInt());
        state_->changeSettings([motion](UserSettings& s) { s.cardAnimation = motion; });
    });
    connect(&state, &AppState::dataVersionChanged, this, &WriterCardFooter::reloadPalettes);
    connect(&state, &AppState::settingsChanged, this, &WriterCardFooter::syncMenus);
    reloadPalettes();
}

void WriterCardFooter::setData(WriterCardData data) {
    data_ = std::move(data);
}

WriterCardData WriterCardFooter::current() const {
    WriterCardData result = data_;
    if (!state_.isNull()) {
        result.palette = state_->settings().effectiveCardPalette();
        result.animation = state_->settings().effectiveCardAnimation();
    }
    return result;
}

std::vector<CardPalette> WriterCardFooter::readUnlockedPalettes(AppState& state) {
    std::set<std::string> reached;
    try {
        // A negative stored buddy-sprint count counts as none.
        const std::vector<Achievement> achievements = state.container().reports()->achievements(
            state.settings().effectiveCompletedBuddySprints());
        for (const Achievement& achievement : achievements) {
            if (achievement.isUnlocked) {
                reached.insert(achievement.id);
            }
        }
    } catch (const LexmoorError&) {
        // Unreadable figures unlock nothing; the starter palettes stay open.
        reached.clear();
    }
    return unlockedCardPalettes(reached);
}

void WriterCardFooter::reloadPalettes() {
    if (state_.isNull()) {
        return;
    }
    unlocked_ = readUnlockedPalettes(*state_);
    syncMenus();
}

void WriterCardFooter::syncMenus() {
    if (state_.isNull()) {
        return;
    }
    const CardPalette stored = state_->settings().effectiveCardPalette();
    {
        const QSignalBlocker blocker(paletteMenu_);
        paletteMenu_->clear();
        auto* list = qobject_cast<QListView*>(paletteMenu_->view());
        for (const auto& entry : EnumTable<CardPalette>::entries) {
            const bool listed =
                std::find(unlocked_.begin(), unlocked_.end(), entry.value) != unlocked_.end();
            if (!listed && entry.value != stored) {
                continue;
            }
            paletteMenu_->addItem(label(entry.value), static_cast<int>(entry.value));
            if (!listed && list != nullptr) {
                // Still the selection, but no longer one to pick.
                list->setRowHidden(paletteMenu_->count() - 1, true);
            }
        }
        paletteMenu_->setCurrentIndex(paletteMenu_->findData(static_cast<int>(stored)));
    }
    {
        const QSignalBlocker blocker(motionMenu_);
        motionMenu_->setCurrentIndex(
            motionMenu_->findData(static_cast<int>(state_->settings().effectiveCardAnimation())));
    }
}

void WriterCardFooter::copyCard() {
    const std::optional<QByteArray> png = WriterCardExporter::pngData(current(), kExportScale);
    if (!png) {
        return;
    }
    const QImage image = QImage::fromData(*png, "PNG");
    if (image.isNull()) {
        return;
    }
    QGuiApplication::clipboard()->setImage(image);
    // Nothing on the screen changes: the writer hears that it was done.
    design::speakNoticeInPlace(*copy_, QStringLiteral("Writer card copied"));
}

void WriterCardFooter::exportCard() {
    const std::optional<QByteArray> png = WriterCardExporter::pngData(current(), kExportScale);
    if (!png || picker_ == nullptr) {
        return;
    }
    const std::optional<std::filesystem::path> target =
        picker_->chooseSaveLocation(QString::fromLatin1(kSuggestedFileName));
    if (!target || target->empty()) {
        return;
    }
    // Written beside the target and renamed over it: a failed write leaves what was there.
    QSaveFile file(QString::fromStdString(target->string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(*png) != png->size() || !file.commit()) {
        // The writer must not think the card is saved.
        if (!state_.isNull()) {
            state_->setAlertMessage(QStringLiteral("The writer card could not be written: %1")
                                        .arg(file.errorString())
                                        .toStdString());
        }
    }
}

void WriterCardFooter::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // A bar of frosted window colour over the card's bottom band, with a hairline on top.
    QColor material = palette().color(QPalette::Window);
    material.setAlphaF(0.82f);
    painter.fillRect(rect(), material);
    painter.fillRect(QRectF(0, 0, width(), 1), design::Theme::primary(palette(), 0.12));
}

}  // namespace lexmoor::app::card
