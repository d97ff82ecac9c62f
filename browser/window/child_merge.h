// Merging a node's children, in their order, with a fresh sorted listing of
// them, so that children that still exist keep their place and their own
// state (expansion, selection, their children). Platform-neutral.
#pragma once

#include <cstddef>
#include <vector>

// children and fresh are both in the same order; compare(child, entry) is
// below 0 when the child goes before the entry, 0 when they are the same
// item. For each step one of:
//   keep(child, entry)  the child stays (and may be refreshed from entry);
//   remove(child)       the child is gone;
//   insert(entry)       a new child, placed after the last child kept or
//                       inserted so far (first when there is none yet).
template <typename Child, typename Entry, typename Compare, typename Keep, typename Remove, typename Insert>
void MergeChildren(const std::vector<Child>& children, std::vector<Entry>& fresh, Compare compare, Keep keep,
                   Remove remove, Insert insert) {
    size_t at = 0;
    for (Entry& entry : fresh) {
        for (;;) {
            if (at == children.size()) {
                insert(entry);
                break;
            }
            const int order = compare(children[at], entry);
            if (order == 0) {
                keep(children[at++], entry);
                break;
            }
            if (order < 0) {
                remove(children[at++]);
                continue;
            }
            insert(entry);
            break;
        }
    }
    while (at < children.size()) remove(children[at++]);
}
