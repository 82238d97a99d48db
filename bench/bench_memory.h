#pragma once
#include <QByteArray>
#include <QFile>

// Resident ("VmRSS:") and peak resident ("VmHWM:") memory of this process, in MB.
inline double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// The peak memory of what runs while it lives: the process's peak resident memory (VmHWM, set
// back to the present at the start) and, sampled every 10 ms, the peaks of its anonymous and
// its file-backed (mapped files) parts apart.
class PeakMemory {
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        sampler_ = std::thread([this] {
            while (!done_) {
                anon_ = std::max(anon_.load(), statusMb("RssAnon:"));
                file_ = std::max(file_.load(), statusMb("RssFile:") + statusMb("RssShmem:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~PeakMemory() { stop(); }
    void stop()
    {
        if (sampler_.joinable()) {
            done_ = true;
            sampler_.join();
        }
    }
    double peakMb() const { return statusMb("VmHWM:"); }
    double anonMb() const { return anon_; }
    double fileMb() const { return file_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<double> anon_{0}, file_{0};
    std::thread sampler_;
};
