// Program start: until the main window exists the program only answers the
// version switch.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "/version") == 0) return 0;
  }
  std::puts("Pennaro: the main window is not built yet.");
  return 0;
}
