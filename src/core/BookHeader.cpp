/*
 * Builds the header a new book starts with, giving fixed values to its title, author, price and
 * three further numbers.
 */
#include "core/BookHeader.h"

namespace foliant {

BookHeader DefaultBookHeader() {
    BookHeader header;
    header.Title.Assign("The Dubious Tale of Null");
    header.Author.Assign("No one of great importance");
    header.Price = 400;
    header.Unknown1 = 1;
    header.Unknown2 = 1234;
    header.Unknown3 = 2345;
    return header;
}

} // namespace foliant
