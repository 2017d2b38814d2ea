#pragma once
#include <streambuf>
#include <string>

namespace vellum {

// A file written through a stream that keeps the errno of the call that failed (the open or a
// write), so the line saying so names the real reason rather than whatever errno later holds.
class OutputFile : public std::streambuf {
public:
    OutputFile() = default;
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates `path`; false (see error()) when it cannot.
    bool open(const std::string& path);
    bool isOpen() const { return fd_ >= 0; }
    // Writes out what is buffered and closes; false when any call on the file failed.
    bool close();
    // The reason of the first failed call ("No space left on device"), empty while none failed.
    const std::string& error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool drain();
    void failed();
    int fd_ = -1;
    std::string buffer_, error_;
};

}  // namespace vellum
