// The real game in a private X server, for the browser test and the live benchmark: starts
// Xvfb and the game with its phone server on 127.0.0.1, reads the seats' addresses from
// the join screen's codes, looks at the screen and plays at the table with xdotool.
// Everything it starts it stops again, also when the script dies on the way.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const LETTERS = ['A', 'Ą', 'B', 'C', 'Ć', 'D', 'E', 'Ę', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'Ł',
                        'M', 'N', 'Ń', 'O', 'Ó', 'P', 'R', 'S', 'Ś', 'T', 'U', 'W', 'Y', 'Z', 'Ź', 'Ż'];
export const VOWELS = 'AĄEĘIOÓUY';
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where things sit on the table: the wheel's button, the solve button, letter key k (1 to 32),
// and board cell i of row r as the pages list them (rows of 11, 13, 13 and 11 cells).
export const WHEEL = [702, 470];
export const SOLVE = [467, 584];
export const keySpot = (k) => [40 + 28 * ((k - 1) % 16) + 14, 450 + 34 * Math.floor((k - 1) / 16) + 17];
export function cellBox(row, i) {
  const col = row === 0 || row === 3 ? i + 1 : i;
  return { x: 62 + 52 * col, y: 40 + 64 * row, w: 50, h: 62 };
}

const children = [];
let work = null;
function stopAll() {
  for (const child of children.reverse())
    if (child.exitCode === null && child.signalCode === null)
      try { child.kill('SIGKILL'); } catch (e) { /* gone already */ }
  if (work)
    rmSync(work, { recursive: true, force: true });
  work = null;
}
process.on('exit', stopAll);
for (const signal of ['SIGINT', 'SIGTERM'])
  process.on(signal, () => process.exit(1));

// A port on 127.0.0.1 that nothing listens on now.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The same without holding up the event loop: what the pages send meanwhile is taken
// (and timed) as it comes.
function runAside(program, args, input) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args);
    const out = [];
    const timer = setTimeout(() => child.kill(), 10000);
    child.stdout.on('data', (d) => out.push(d));
    child.stderr.on('data', () => {});
    child.stdin.on('error', () => {});
    child.on('close', (status) => {
      clearTimeout(timer);
      if (status === 0)
        resolve(Buffer.concat(out));
      else
        reject(new Error(program + ' ' + args.join(' ') + ' failed'));
    });
    child.stdin.end(input);
  });
}

function run(program, args, input) {
  const result = spawnSync(program, args, { input, timeout: 10000, maxBuffer: 1 << 24 });
  if (result.status !== 0)
    throw new Error(program + ' ' + args.join(' ') + ': ' + (result.stderr || '').toString().slice(0, 300));
  return result.stdout;
}

export class GameHost {
  // Starts Xvfb on a free display (-noreset: the screenshots connect and leave many times a
  // second) and the game with the given arguments, its state in a folder of its own.
  async start(game, args) {
    work = mkdtempSync(join(tmpdir(), 'trebulon-game-'));
    this.work = work;
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '800x600x24', '-nolisten', 'tcp', '-noreset'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    children.push(xvfb);
    const display = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 10000);
      xvfb.stdio[3].on('data', (data) => {
        text += data;
        if (text.includes('\n')) {
          clearTimeout(timer);
          resolve(text.trim());
        }
      });
    });
    this.env = { ...process.env, DISPLAY: ':' + display, XDG_STATE_HOME: join(work, 'state') };
    delete this.env.PULSE_SERVER;
    this.game = spawn(game, args, { env: this.env, stdio: ['ignore', 'pipe', 'pipe'] });
    children.push(this.game);
    this.out = '';
    this.err = '';
    this.game.stdout.on('data', (d) => { this.out += d; });
    this.game.stderr.on('data', (d) => { this.err += d; });
    this.exited = new Promise((resolve) => this.game.on('exit', (code) => resolve(code)));
    const window = this.xdo(['search', '--sync', '--name', '^Trebulon$']);
    if (!window.trim())
      throw new Error('no window titled Trebulon appeared');
    this.xdo(['mousemove', '400', '300']);
  }

  xdo(args) {
    return spawnSync('xdotool', args, { env: this.env, timeout: 20000 }).stdout.toString();
  }

  // The screen as PNG in the file given, or as raw RGB of a rectangle.
  screenshot(file) {
    const xwd = run('xwd', ['-root', '-silent', '-display', this.env.DISPLAY]);
    run('convert', ['xwd:-', '-crop', '800x600+0+0', '+repage', file], xwd);
  }
  pixels(x, y, w, h) {
    const xwd = run('xwd', ['-root', '-silent', '-display', this.env.DISPLAY]);
    return run('convert', ['xwd:-', '-crop', `${w}x${h}+${x}+${y}`, '+repage', '-depth', '8', 'rgb:-'], xwd);
  }
  async pixelsAside(x, y, w, h) {
    const xwd = await runAside('xwd', ['-root', '-silent', '-display', this.env.DISPLAY]);
    return runAside('convert', ['xwd:-', '-crop', `${w}x${h}+${x}+${y}`, '+repage', '-depth', '8', 'rgb:-'], xwd);
  }
  pixel(x, y) {
    return [...this.pixels(x, y, 1, 1)];
  }

  // Waits until test(pixel) holds at (x, y), up to ms; whether it did.
  async waitForPixel(x, y, test, ms) {
    const end = Date.now() + ms;
    do {
      if (test(this.pixel(x, y)))
        return true;
      await sleep(50);
    } while (Date.now() < end);
    return false;
  }

  // Waits until the screen has stood still for the given time, up to ms; whether it did.
  async waitStill(stillMs = 1000, ms = 20000) {
    const end = Date.now() + ms;
    let last = null;
    let since = Date.now();
    while (Date.now() < end) {
      const now = (await this.pixelsAside(0, 0, 800, 600)).toString('base64');
      if (now !== last) {
        last = now;
        since = Date.now();
      } else if (Date.now() - since >= stillMs) {
        return true;
      }
      await sleep(200);
    }
    return false;
  }

  // The join screen's ground shows in its corner.
  joinShown() {
    const [r, g, b] = this.pixel(5, 5);
    return r === 12 && g === 30 && b === 34;
  }

  // After the title: the join screen, and the addresses its codes carry, seat by seat, and
  // the audience's as addresses.audience.
  async joinAddresses(file, ms = 30000) {
    const end = Date.now() + ms;
    while (!this.joinShown()) {
      if (Date.now() > end)
        throw new Error('no join screen after the title');
      if (this.game.exitCode !== null)
        throw new Error('the game ended: ' + this.err.slice(-500));
      await sleep(250);
    }
    await sleep(500);
    this.screenshot(file);
    const codes = spawnSync('zbarimg', ['-q', '--raw', file], { timeout: 10000 }).stdout.toString();
    const addresses = [];
    for (const line of codes.split('\n')) {
      const found = /^http:\/\/127\.0\.0\.1:\d+\/([123a])\/[0-9a-f]{32}$/.exec(line.trim());
      if (found && found[1] === 'a')
        addresses.audience = line.trim();
      else if (found)
        addresses[Number(found[1])] = line.trim();
    }
    return addresses;
  }

  // A hand at the table: a held press (the game reads held buttons, not clicks), a key held.
  async press(x, y, holdMs = 150) {
    this.xdo(['mousemove', String(x), String(y)]);
    await sleep(300);
    this.xdo(['mousedown', '1']);
    await sleep(holdMs);
    this.xdo(['mouseup', '1']);
  }
  async key(name, holdMs = 150) {
    this.xdo(['keydown', name]);
    await sleep(holdMs);
    this.xdo(['keyup', name]);
  }

  // CPU seconds the game has used so far.
  cpuSeconds() {
    const fields = readFileSync(`/proc/${this.game.pid}/stat`, 'utf8').split(') ')[1].split(' ');
    const ticks = Number(fields[11]) + Number(fields[12]);
    return ticks / Number(spawnSync('getconf', ['CLK_TCK']).stdout.toString());
  }

  // Waits up to ms for the game to end by itself; its status, or null.
  async ended(ms) {
    return Promise.race([this.exited, sleep(ms).then(() => null)]);
  }

  stop() {
    stopAll();
  }
}
