#pragma once
// Pre-made display objects of one kind, lent out and taken back. The free
// list is used last in, first out; an empty pool makes one more object.
#include <functional>
#include <string>
#include <vector>
#include "engine/Display.h"

class DisplayObjectPool {
public:
    using Maker = std::function<eng::DisplayObjectPtr(const std::string& filename, const std::string& filename2)>;

    DisplayObjectPool(int count, std::string filename, std::string filename2, Maker createFunction);

    // Makes `count` hidden objects onto the free list.
    void init();
    // Destroys every free object and drops the maker.
    void clean();
    // Moves every free object into the group.
    void addToGroup(eng::Group& group);
    // The last object given back (hidden, as its last borrower left it), or a new one.
    eng::DisplayObjectPtr get();
    // Hides the object and puts it on the free list.
    void free(const eng::DisplayObjectPtr& object);
    // The high-water mark of objects out at once.
    int getCount() const { return maxUsed; }

    Maker createFunction;
    std::string filename, filename2;
    int count = 0;
    std::vector<eng::DisplayObjectPtr> objects;  // the free list
    int numUsed = 0;
    int maxUsed = 0;
    std::string poolId;
};
