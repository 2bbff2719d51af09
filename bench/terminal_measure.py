#!/usr/bin/env python3
"""Measures the program in a real pseudo-terminal of 80 x 25:
- bytes sent to the terminal to draw the main menu,
- processor time used while the menu waits for a key,
- bytes sent for a character typed at the end of a line in the editor, and
  for one line down (the text window scrolls),
- time from start to the menu drawn, as a ratio against starting `true`.
Usage: bench/terminal_measure.py build/parceltron [idle seconds]"""
import fcntl, os, pty, select, struct, sys, termios, time

def spawn(argv):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd

def read_until(fd, marker, timeout=10.0):
    data = b""
    end = time.monotonic() + timeout
    while marker not in data and time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
    return data

def drain(fd, quiet=0.3):
    data = b""
    while True:
        r, _, _ = select.select([fd], [], [], quiet)
        if not r:
            return data
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks

def start_time(argv, marker, runs=20):
    best = []
    for _ in range(runs):
        t0 = time.monotonic()
        pid, fd = spawn(argv)
        read_until(fd, marker)
        best.append(time.monotonic() - t0)
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            pass
        os.waitpid(pid, 0)
        os.close(fd)
    best.sort()
    return best[len(best) // 2]

def main():
    program = os.path.abspath(sys.argv[1])
    idle = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    marker = b"choice"
    pid, fd = spawn([program, "/MENU"])
    data = read_until(fd, marker) + drain(fd)
    print(f"bytes to draw the menu: {len(data)}")
    before = cpu_seconds(pid)
    time.sleep(idle)
    used = cpu_seconds(pid) - before
    print(f"processor time while the menu waits {idle:.0f} s: {used:.3f} s")
    # The editor: a text of 20 lines, the cursor back on line 1.
    os.write(fd, b"E")
    drain(fd)
    os.write(fd, b"".join(b"line %d\r" % i for i in range(20)) + b"\x14")
    drain(fd)
    os.write(fd, b"\x1a")  # end of the line
    drain(fd)
    os.write(fd, b"x")
    print(f"bytes for a character typed at the end of a line: {len(drain(fd))}")
    os.write(fd, b"\x18")  # line down
    print(f"bytes for one line down with scrolling: {len(drain(fd))}")
    os.write(fd, b"\x1bY")
    drain(fd)
    os.write(fd, b"QY")
    drain(fd)
    os.waitpid(pid, 0)
    t_prog = start_time([program, "/MENU"], marker)
    t_true = start_time(["/bin/true"], b"\0never")
    print(f"start to menu drawn: {t_prog*1000:.1f} ms; starting true: {t_true*1000:.1f} ms; "
          f"ratio {t_prog / t_true:.1f}")

main()
