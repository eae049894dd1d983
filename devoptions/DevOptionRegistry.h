#pragma once
// The developer panel's list: named operations in the order they were added, each run by name.

#include <functional>
#include <string>
#include <vector>

/// Named operations, kept in the order they were added. Main thread only.
class DevOptionRegistry {
public:
    /// One operation of the panel.
    struct Entry {
        std::string name;
        std::function<void()> run;
    };

    /// Adds an operation; a name already present is replaced in place.
    void Add(std::string name, std::function<void()> run);
    /// Runs the operation of that name; false when there is none.
    bool Run(const std::string& name) const;
    /// Every operation in order.
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
