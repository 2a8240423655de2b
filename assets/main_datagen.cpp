// Replaced by the data generator's entry point.
int main() { return 0; }
