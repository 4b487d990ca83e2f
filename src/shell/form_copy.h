#pragma once
// The copy an input form keeps of what it edits: the set of groups of the
// problem's fields (shell/model.h, model3d/data3d.h) the form writes. The
// copy is taken by slicing the groups out of the problem, given back by
// assigning them, and compared by their ==: a field added to a group is
// taken, given back and compared along with the rest, and what a form
// edits is written nowhere but in the groups its copy names.
#include <type_traits>

#include "shell/input_parts.h"
#include "shell/model.h"

namespace kalorvisto {

// A group of fields in a record: the problem model holds the 3D record's
// groups in its Data3D.
template <class Group, class Record>
auto& GroupIn(Record& record) {
  if constexpr (std::is_base_of_v<Group, std::remove_const_t<Record>>)
    return static_cast<std::conditional_t<std::is_const_v<Record>, const Group, Group>&>(record);
  else
    return GroupIn<Group>(record.Data3D);
}

template <class... Groups>
struct FormCopy : Groups... {
  static_assert(((kInputPartOf<Groups> != 0) && ...), "every group of fields belongs to a part of the problem");
  // The parts of the problem the copy holds.
  static constexpr unsigned kParts = (kInputPartOf<Groups> | ...);

  // The groups as the record (the problem model or a 3D record) holds them.
  template <class Record>
  static FormCopy Of(const Record& record) {
    FormCopy copy;
    ((static_cast<Groups&>(copy) = GroupIn<Groups>(record)), ...);
    return copy;
  }
  // Every group of the copy back into the record.
  template <class Record>
  void GiveBackTo(Record& record) const {
    ((GroupIn<Groups>(record) = static_cast<const Groups&>(*this)), ...);
  }
  // The record holds every group as the copy does.
  template <class Record>
  bool SameAs(const Record& record) const {
    return ((static_cast<const Groups&>(*this) == GroupIn<Groups>(record)) && ...);
  }
  // The groups of `parts` as the record holds them now: another form's OK
  // confirmed them, and this copy gives them back as they are.
  template <class Record>
  void TakeAgain(const Record& record, unsigned parts) {
    ((kInputPartOf<Groups> & parts ? void(static_cast<Groups&>(*this) = GroupIn<Groups>(record)) : void()), ...);
  }
};

}  // namespace kalorvisto
