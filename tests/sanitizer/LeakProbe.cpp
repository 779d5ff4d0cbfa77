// Leaks on purpose: the sanitizer test checks that the suppressions for system libraries do not hide it.
#include <cstdio>

int* gKept = nullptr;

int main() {
    gKept = new int[64]{};
    std::printf("%d\n", gKept[3]);
    gKept = nullptr;  // now nothing points at it
    return 0;
}
