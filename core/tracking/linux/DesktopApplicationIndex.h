#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexmoor {

class DesktopEntry;

// One installed application: a Type=Application desktop entry that is not hidden.
struct DesktopApplication {
    // The file's path under applications/ with "/" as "-" and no ".desktop"
    // ("libreoffice-writer", "kde-okular").
    std::string desktopId{};
    std::filesystem::path file{};
    // The localized Name.
    std::string name{};
    std::optional<std::string> startupWMClass{};
    // File names of the programs Exec and TryExec name.
    std::optional<std::string> executable{};
    std::optional<std::string> tryExecutable{};
    // Exec passes its program an option of its own (an argument starting with "-"): the
    // entry opens one mode of a program (its settings, a new window) that another entry
    // starts plainly.
    bool execTakesOptions = false;
    // The Icon key: a theme icon name or an absolute path.
    std::optional<std::string> icon{};
    // NoDisplay=true: installed, but not for menus (the picker leaves it out).
    bool noDisplay = false;
    // The id the engine stores for it, which is also the id its windows resolve to: the
    // sandbox's for a flatpak or snap; the first entry's for entries that claim the same
    // StartupWMClass (their windows all resolve to that one); else the desktop id, through
    // the table of known applications.
    std::string storedIdentifier{};
};

// The desktop entries of the XDG data folders' applications/, first id wins. Bad files are
// skipped; an entry with Hidden=true takes its id away from the folders after it. The list is
// kept until one of the folders changes. Callable from any thread.
class DesktopApplicationIndex {
  public:
    DesktopApplicationIndex(std::vector<std::filesystem::path> dataDirectories,
                            std::string messagesLocale);

    // In precedence order: data folder, then path within it.
    std::shared_ptr<const std::vector<DesktopApplication>> applications() const;

    // A desktop entry file picked anywhere, named for `locale`: absent unless it is a
    // Type=Application entry with a Name. Its stored id is the one its windows resolve to
    // under this index (an installed entry of the same desktop id, or one claiming the same
    // StartupWMClass, gives its own).
    std::optional<DesktopApplication> applicationOfFile(const std::filesystem::path& file,
                                                        std::string_view locale) const;

    // The desktop id of a file: its path below the nearest applications/ folder with "/" as
    // "-", else its file name, without ".desktop".
    static std::string desktopIdOf(const std::filesystem::path& file);

  private:
    using Stamp = std::optional<std::filesystem::file_time_type>;

    void scanLocked() const;
    bool changedLocked() const;

    const std::vector<std::filesystem::path> dataDirectories_;
    const std::string messagesLocale_;

    mutable std::mutex mutex_;
    // All guarded by mutex_.
    mutable std::shared_ptr<const std::vector<DesktopApplication>> applications_;
    // Every folder read (and the applications/ folders that were missing) with its time.
    mutable std::vector<std::pair<std::filesystem::path, Stamp>> watched_;
    // A folder changed so recently that a further change could keep its time: read again.
    mutable bool mustRescan_ = true;
};

}  // namespace lexmoor
