#include "screens/work/ProjectEditorModel.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <exception>
#include <string>

#include "model/LocaleNumber.h"
#include "services/ProjectService.h"

namespace lexmoor::app::screens {

namespace {

bool isBlank(QChar character) {
    return character == QLatin1Char('\t') || character.category() == QChar::Separator_Space;
}

std::string errorText(const std::exception& error) {
    return error.what();
}

QDateTime localMoment(Date date) {
    return QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::floor(date.secondsSince1970() * 1000)));
}

// The text a field opened with stands for the stored number, whatever it is (none opens empty).
text::TypedNumberState openedOrRead(const QString& typed, const QString& opened) {
    if (!typed.isEmpty() && typed == opened) {
        return text::TypedNumberState::complete;
    }
    return readWordCount(typed).state;
}

bool readsAsCountOrNothing(text::TypedNumberState state) {
    return state == text::TypedNumberState::complete || state == text::TypedNumberState::empty;
}

}  // namespace

QString trimmedBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    while (end > start && isBlank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

text::TypedCount readWordCount(const QString& text) {
    // As every word-count field reads it: where a comma is the decimal point, it is no grouping.
    const QLocale locale;
    return text::readTypedCountInLocale(text.toStdString(), locale.decimalPoint().toStdString(),
                                        locale.groupSeparator().toStdString());
}

std::optional<std::int64_t> parseWordCount(const QString& text) {
    return readWordCount(text).count();
}

ProjectEditorModel::ProjectEditorModel(AppState& state, std::optional<Project> project,
                                       QObject* parent)
    : QObject(parent),
      state_(&state),
      project_(std::move(project)),
      deadline_(state.container().dateProvider()->now()) {}

void ProjectEditorModel::load() {
    if (!project_) {
        return;
    }
    const Project& project = *project_;
    title = QString::fromStdString(project.title);
    type = project.type;
    status = project.status;
    description = QString::fromStdString(project.description.value_or(std::string()));
    target = project.targetWordCount ? QString::number(*project.targetWordCount) : QString();
    startingWords = QString::number(project.startingWordCount);
    if (project.deadline) {
        hasDeadline = true;
        deadline_ = *project.deadline;
    }
    opened_ = {title, description, target, startingWords};
}

text::TypedNumberState ProjectEditorModel::targetState(const QString& typed) const {
    return openedOrRead(typed, opened_.target);
}

text::TypedNumberState ProjectEditorModel::startingWordsState(const QString& typed) const {
    return openedOrRead(typed, opened_.startingWords);
}

bool ProjectEditorModel::targetReads() const {
    return readsAsCountOrNothing(targetState(target));
}

bool ProjectEditorModel::startingWordsRead() const {
    return readsAsCountOrNothing(startingWordsState(startingWords));
}

QDate ProjectEditorModel::deadlineDay() const {
    return localMoment(deadline_).date();
}

void ProjectEditorModel::setDeadlineDay(const QDate& day) {
    const QDateTime old = localMoment(deadline_);
    if (!day.isValid() || day == old.date()) {
        return;
    }
    const QDateTime moved(day, old.time());
    // Moved by whole milliseconds, so the stored fraction of the second stays.
    deadline_ = deadline_ +
                static_cast<double>(moved.toMSecsSinceEpoch() - old.toMSecsSinceEpoch()) / 1000.0;
}

Project ProjectEditorModel::edited(Project project) const {
    // `project` is the one the sheet opened with (or just created): what the writer left as it
    // opened stays as stored, down to an empty description that is not none.
    const bool editing = project_.has_value();
    if (!editing || title != opened_.title) {
        project.title = title.toStdString();
    }
    project.type = type;
    project.status = status;
    if (!editing || description != opened_.description) {
        project.description =
            description.isEmpty() ? std::nullopt : std::optional(description.toStdString());
    }
    if (!editing || target != opened_.target) {
        project.targetWordCount = parseWordCount(target);
    }
    if (!editing || startingWords != opened_.startingWords) {
        project.startingWordCount = parseWordCount(startingWords).value_or(0);
    }
    if (!hasDeadline) {
        project.deadline = std::nullopt;
    } else if (!project.deadline || deadlineDay() != localMoment(*project.deadline).date()) {
        // On the day it opened on the stored moment stays, not one moved there and back.
        project.deadline = deadline_;
    }
    return project;
}

bool ProjectEditorModel::save() {
    if (state_.isNull() || !canSave() || !targetReads() || !startingWordsRead()) {
        return false;
    }
    AppState& state = *state_;
    ProjectService& projects = *state.container().projects();
    try {
        if (project_) {
            // update() never writes the current word count, so a count the engine stored
            // while the sheet was open stays.
            projects.update(edited(*project_));
        } else {
            Project created = projects.createProject(
                title.toStdString(), type,
                description.isEmpty() ? std::nullopt : std::optional(description.toStdString()),
                parseWordCount(target), parseWordCount(startingWords).value_or(0),
                hasDeadline ? std::optional(deadline_) : std::nullopt, true);
            // From here on a retry edits this project: a second save never creates another.
            project_ = created;
            if (!state.settings().currentProjectID) {
                state.setCurrentProject(created.id);
            }
            // A new project starts in planning; a status picked before the first save is
            // stored right after the create.
            if (status != created.status) {
                projects.update(edited(created));
            }
        }
    } catch (const std::exception& error) {
        state.setAlertMessage(errorText(error));
        return false;
    }
    state.refresh();
    return true;
}

}  // namespace lexmoor::app::screens
