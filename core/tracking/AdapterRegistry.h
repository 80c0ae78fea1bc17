#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/AdapterType.h"
#include "tracking/AdapterProviding.h"
#include "tracking/scripting/ScriptExecuting.h"

namespace lexmoor {

// The built-in knowledge of writing applications: which adapter a bundle identifier gets, and
// a new adapter for each request. Word and Pages adapters share the registry's executor.
// Holds no mutable state; usable from any thread.
class AdapterRegistry final : public AdapterProviding {
  public:
    struct KnownApplication {
        std::string_view bundleIdentifier;
        std::string_view displayName;
        AdapterType adapterType;

        friend bool operator==(const KnownApplication&, const KnownApplication&) = default;
    };

    // An application of the table found on this machine, under the name the system gives it.
    struct InstalledApplication {
        std::string bundleIdentifier;
        std::string displayName;
        AdapterType adapterType = AdapterType::generic;
        // Ids an earlier version stored for its windows (ListedApplication's, the one of the
        // windows of the program its entry starts first): a row recorded under one of them,
        // compared ignoring case, already stands for it.
        std::vector<std::string> formerBundleIdentifiers{};

        friend bool operator==(const InstalledApplication&, const InstalledApplication&) = default;
    };

    // The pseudo identifier of the synthetic Google Docs application, whose counts arrive
    // from the service rather than from an adapter.
    static constexpr std::string_view googleDocsBundleIdentifier = "com.quorvane.google-docs";

    // The applications whose documents can be read, in the order they are offered.
    static constexpr std::array<KnownApplication, 2> knownApplications{{
        {"com.microsoft.Word", "Microsoft Word", AdapterType::word},
        {"com.apple.iWork.Pages", "Pages", AdapterType::pages},
    }};

    // Writing applications followed by focus and activity only.
    static constexpr std::array<KnownApplication, 5> timeOnlyApplications{{
        {"com.literatureandlatte.scrivener3", "Scrivener", AdapterType::scrivener},
        {"com.literatureandlatte.scrivener", "Scrivener", AdapterType::scrivener},
        {"com.ulyssesapp.mac", "Ulysses", AdapterType::ulysses},
        {"org.libreoffice.script", "LibreOffice", AdapterType::libreOffice},
        {"md.obsidian", "Obsidian", AdapterType::obsidian},
    }};

    // The writing applications of the Linux desktops, followed by focus and activity only: the
    // text editors of GNOME, KDE, Xfce and MATE, the common stand-alone editors and the word
    // processors Debian ships. Each under the desktop id its windows resolve to, which is also
    // the id "Add Application…" stores for it, so an added one and a found one are one row.
    // Terminal editors are left out: their window is the terminal's.
    static constexpr std::array<KnownApplication, 14> desktopWritingApplications{{
        {"abiword", "AbiWord", AdapterType::generic},
        {"org.kde.calligrawords", "Calligra Words", AdapterType::generic},
        {"emacs", "Emacs", AdapterType::generic},
        {"featherpad", "FeatherPad", AdapterType::generic},
        {"focuswriter", "FocusWriter", AdapterType::generic},
        {"geany", "Geany", AdapterType::generic},
        {"org.gnome.gedit", "gedit", AdapterType::generic},
        {"ghostwriter", "ghostwriter", AdapterType::generic},
        {"gvim", "GVim", AdapterType::generic},
        {"org.kde.kate", "Kate", AdapterType::generic},
        {"org.kde.kwrite", "KWrite", AdapterType::generic},
        {"org.xfce.mousepad", "Mousepad", AdapterType::generic},
        {"pluma", "Pluma", AdapterType::generic},
        {"org.gnome.TextEditor", "Text Editor", AdapterType::generic},
    }};

    explicit AdapterRegistry(std::shared_ptr<ScriptExecuting> executor);

    // The process-wide registry over a new script executor, made on first use.
    static const std::shared_ptr<AdapterRegistry>& shared();

    // A given adapter type wins over the table; a new object on every call.
    std::unique_ptr<WritingApplicationAdapter> adapter(
        const std::string& bundleIdentifier, std::optional<AdapterType> adapterType) const override;

    // Exact, case-sensitive match against the table; anything else is `generic`.
    static AdapterType defaultAdapterType(std::string_view bundleIdentifier);

    // The document-reading applications installed here, in table order (on Linux none).
    std::vector<KnownApplication> detectedApplications() const;

    // The known writing applications and browsers that ApplicationLocator finds installed,
    // each once, named as the locator names them: the table's writing applications, then the
    // desktops' (desktopWritingApplications), then the browsers, each in table order. The
    // Google Docs pseudo-application is never among them. Each carries the former ids the
    // locator lists for it. Reads the locator's backend only.
    static std::vector<InstalledApplication> installedApplications();

  private:
    std::shared_ptr<ScriptExecuting> executor_;
};

}  // namespace lexmoor
