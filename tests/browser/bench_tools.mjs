// What the live benchmarks share: screen_watch's answers, figures printed from samples,
// the game's idle share of a core and a spin at the table timed on the screen.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { WHEEL, sleep } from './game_host.mjs';

let watchProgram = null;

// The screen_watch program the benchmark was given.
export function useWatch(program) {
  watchProgram = program;
}

// Starts screen_watch and waits until it holds the rectangle as it is; its answer line.
export async function watch(host, args) {
  const child = spawn(watchProgram, args.map(String), { env: host.env, stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  const ready = await lines.next();
  if (ready.value !== 'ready')
    throw new Error('screen_watch did not start');
  return lines.next().then((line) => line.value || 'timeout');
}

export function figures(what, values, unit = 'ms') {
  if (!values.length) {
    console.log(`${what}: no samples`);
    return;
  }
  const v = [...values].sort((a, b) => a - b);
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  console.log(`${what}: median ${at(0.5).toFixed(1)} ${unit}, 90th ${at(0.9).toFixed(1)} ${unit}, ` +
              `99th ${at(0.99).toFixed(1)} ${unit}, ` +
              `max ${v[v.length - 1].toFixed(1)} ${unit} (${v.length} samples)`);
}

// The game's share of a core while nobody moves.
export async function idleShare(host, seconds) {
  const a = host.cpuSeconds();
  const start = Date.now();
  await sleep(seconds * 1000);
  return (host.cpuSeconds() - a) / ((Date.now() - start) / 1000);
}

// A spin at the table: the button held half a second, the pointer away at release.
export async function tableSpin(host) {
  host.xdo(['mousemove', String(WHEEL[0]), String(WHEEL[1])]);
  await sleep(300);
  host.xdo(['mousedown', '1']);
  await sleep(500);
  const frames = watch(host, ['frames', 600, 400, 190, 190, 1500, 30000]);
  await sleep(50);
  host.xdo(['mouseup', '1']);
  host.xdo(['mousemove', '300', '150']);
  const answer = await frames;
  if (answer === 'timeout')
    return null;
  const [first, last, count, longest] = answer.split(' ').map(Number);
  return { ms: last - first, count, longest };
}

export function spinFigures(what, spins) {
  figures(`${what}: spin, first to last frame`, spins.map((s) => s.ms));
  figures(`${what}: spin, mean frame`, spins.map((s) => s.ms / Math.max(1, s.count - 1)));
  figures(`${what}: spin, longest frame`, spins.map((s) => s.longest));
}

