#pragma once
// Opens web links in the desktop's browser. Only http and https links go out; anything else is
// refused with a log line and nothing is started.
#include <string>
#include <vector>

namespace eng {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the link was refused or could not be handed on.
    bool Open(const std::string& link);

protected:
    virtual bool Launch(const std::string& link) = 0;
};

// Starts the desktop's opener program with the link as its one argument: no shell, so nothing
// in the link is ever read as a command. The child is reaped by a waiting thread.
class DesktopLinkOpener : public LinkOpener {
public:
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

protected:
    bool Launch(const std::string& link) override;

private:
    std::string program_;
};

// Keeps the links it was asked to open (the headless front opens nothing).
class RecordingLinkOpener : public LinkOpener {
public:
    std::vector<std::string> opened;

protected:
    bool Launch(const std::string& link) override {
        opened.push_back(link);
        return true;
    }
};

}  // namespace eng
