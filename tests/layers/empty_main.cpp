// A program that only links one engine library, for the widget rule
// (tests/layers/CMakeLists.txt).
int main() { return 0; }
