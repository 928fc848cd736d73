/*
 * Both servers run the same way: the constructor opens a listening socket on a free port and
 * starts one thread, and the destructor raises stop_, joins that thread and then closes the
 * socket. In FormServer the thread takes one client at a time through Serve and Handle, which read
 * the request, parse and store it, then reply. SilentServer's thread merely collects the accepted
 * sockets. A mutex guards what the thread shares with the test, so the accessors can be called
 * while the server runs.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the form post tests: it answers every request with the
// status it is given, keeps what arrived, and decodes URL-encoded bodies as a form parser
// does. It serves a bounded number of requests and stops with the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class FormServer {
public:
    // One request that arrived whole. The fields are parsed from the body whatever contentType
    // says, and contentType is empty when the header was absent.
    struct Request {
        std::string method, path, contentType, body;
        std::vector<std::pair<std::string, std::string>> fields;
    };

    // The socket is already listening when the thread starts, so a client may connect as soon as
    // the constructor returns, even before the first accept.
    explicit FormServer(int status = 200, int maxRequests = 16) : status_(status) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so servers in parallel tests don't collide;
        // getsockname below finds out which it was.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, maxRequests] { Serve(maxRequests); });
    }
    // The thread uses fd_ until it is joined, so the close comes last. An idle thread sees stop_
    // within about 50 ms, but one waiting in Handle for a stalled client can hold the join for up
    // to 5 seconds.
    ~FormServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }

    std::string Url(const std::string& path = "/form") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy made under the lock, so the caller can walk it while the thread goes on
    // adding requests.
    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // '+' is a blank, %XX a byte: how a form parser reads a value.
    static std::string Decode(const std::string& text) {
        // "a+b%21" becomes "a b!". A '%' with fewer than two characters after it is kept as it
        // stands.
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }
    // Splits before decoding, so an encoded "%26" or "%3D" stays inside its value. "a=1&b" gives
    // (a, 1) and (b, empty), and "a=b=c" gives (a, b=c) because the first '=' divides. Order and
    // duplicates are kept.
    static std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
        std::vector<std::pair<std::string, std::string>> fields;
        std::size_t start = 0;
        while (start <= body.size() && !body.empty()) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            const std::string pair = body.substr(start, end - start);
            const std::size_t eq = pair.find('=');
            fields.emplace_back(Decode(pair.substr(0, eq)),
                                eq == std::string::npos ? "" : Decode(pair.substr(eq + 1)));
            // After the last pair end is body.size(), so start passes it and the loop ends. With a
            // trailing '&' start equals the size, which yields one more pair with an empty name
            // and value.
            start = end + 1;
        }
        return fields;
    }

private:
    void Serve(int maxRequests) {
        int served = 0;
        while (!stop_ && served < maxRequests) {
            pollfd p{fd_, POLLIN, 0};
            // The short timeout brings the loop back to its stop_ check when no client comes; a
            // blocking accept would leave the destructor waiting.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            Handle(client);
            ::close(client);
            // A client that left or stalled before sending a whole request counts towards
            // maxRequests too, though nothing is stored for it.
            ++served;
        }
    }

    // Returns without storing or answering if the client closes, fails or sends nothing for 5
    // seconds before the request is complete. The caller closes the socket in either case.
    void Handle(int client) {
        std::string data;
        char buf[4096];
        std::size_t headerEnd = std::string::npos, length = 0;
        while (true) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd == std::string::npos) continue;
                // Parsed once, when the blank line has arrived. Without a Content-Length header
                // the empty string converts to 0 and the request ends with its head.
                length = std::strtoul(Header(data.substr(0, headerEnd), "content-length").c_str(),
                                      nullptr, 10);
            }
            // The 4 is the blank line's "\r\n\r\n": with headerEnd 100 and length 7, reading goes
            // on until 111 bytes are in.
            if (data.size() >= headerEnd + 4 + length) break;
        }
        const std::string head = data.substr(0, headerEnd);
        Request r;
        const std::size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        r.method = head.substr(0, sp1);
        r.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        r.contentType = Header(head, "content-type");
        r.body = data.substr(headerEnd + 4, length);
        r.fields = ParseForm(r.body);
        {
            // Stored before the answer goes out, so a client that has its answer will find its
            // request in Requests().
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(r);
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(status_) +
                                   " Answer\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }

    // The request line is skipped because the search starts at the first line break. Names are
    // compared in lower case, so lowerName must be given that way.
    static std::string Header(const std::string& head, const std::string& lowerName) {
        std::size_t at = 0;
        while ((at = head.find("\r\n", at)) != std::string::npos) {
            at += 2;
            const std::size_t colon = head.find(':', at);
            if (colon == std::string::npos) break;
            std::string name = head.substr(at, colon - at);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name == lowerName) {
                std::size_t end = head.find("\r\n", colon);
                // The last header has no line break after it, so end is npos and the count runs
                // past the end; substr then takes the rest of the head.
                std::string value = head.substr(colon + 1, end - colon - 1);
                while (!value.empty() && value.front() == ' ')
                    value.erase(0, 1);
                return value;
            }
        }
        return "";
    }

    int status_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// Accepts connections on 127.0.0.1 and never answers (nor closes them) until the test ends.
class SilentServer {
public:
    // Connections are kept open in clients_, so a client sees neither an answer nor an end of
    // stream and its own timeout has to act.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) continue;
                std::lock_guard<std::mutex> lock(mutex_);
                clients_.push_back(client);
            }
        });
    }
    ~SilentServer() {
        stop_ = true;
        thread_.join();
        // No lock is needed here, as the thread that fills clients_ has been joined.
        for (int c : clients_)
            ::close(c);
        ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/form"; }
    // Returns once a connection has been taken.
    void WaitForConnection() const {
        for (;;) {
            {
                // The inner scope releases the lock before the sleep, so the thread can add the
                // connection being waited for.
                std::lock_guard<std::mutex> lock(mutex_);
                if (!clients_.empty()) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::size_t Connections() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return clients_.size();
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<int> clients_;
    std::thread thread_;
};
