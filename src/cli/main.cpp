// Entry point of the fillworks program.
int main() { return 0; }
